// The record loop against the simple reference reading: every seed of the fuzz corpus, and
// random inputs drawn mostly from the bytes the rules care about.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "convert/block_index.hpp"
#include "fuzz/convert_once.hpp"
#include "reference/reference_list.hpp"
#include "scratch_dir.hpp"

namespace {

using testing_support::convert_once;
using testing_support::visible;

void expect_same(const std::string& input, bool batch_limits, std::size_t chunk,
                 const std::string& what) {
  const reference::ListResult got = convert_once(input, batch_limits, chunk);
  const reference::ListResult want = reference::reference_list(input, batch_limits);
  ASSERT_EQ(visible(got.list), visible(want.list)) << what << "\n  input: " << visible(input);
  ASSERT_EQ(got.failed, want.failed) << what << "\n  input: " << visible(input);
}

TEST(Reference, CorpusSeedsAgree) {
  const std::filesystem::path dir =
      std::filesystem::path(TIERSYNC_SOURCE_DIR) / "tests/fuzz/corpus/records";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string bytes = testing_support::ScratchDir::read(entry.path().string());
    if (bytes.empty()) continue;
    ++seeds;
    for (bool y : {true, false}) {
      for (std::size_t chunk : {512u, 1u, 7u})
        expect_same(bytes.substr(1), y, chunk, entry.path().string());
    }
  }
  EXPECT_GT(seeds, 5);
}

TEST(Reference, RandomInputsAgree) {
  std::mt19937 rng(20261222);
  const std::string alphabet = std::string("\"\r\n,\0\x1a \t", 8) + "AB1";
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    const int length = static_cast<int>(rng() % 400);
    for (int i = 0; i < length; ++i) {
      input += rng() % 8 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    expect_same(input, rng() % 2 == 0, 1 + rng() % 64, "round " + std::to_string(round));
  }
}

// Mostly whole lines of one value each, as real files are, so that blocks of whole lines
// occur, with now and then a byte that breaks the pattern: a lone CR or LF, a comma, a quote,
// a NUL, leading blanks, the end-of-data mark. Blocks up to the full 512 bytes.
void line_inputs_agree(int rounds, unsigned seed, const std::string& way) {
  std::mt19937 rng(seed);
  const std::string odd = std::string("\r\n,\"\0\x1a  \t", 9);
  const std::size_t chunks[] = {512, 511, 129, 65, 64, 63, 32, 16, 3};
  for (int round = 0; round < rounds; ++round) {
    std::string input;
    const std::size_t length = rng() % 2400;
    const unsigned odd_one_in = 1u << (rng() % 10);  // from every byte to almost never
    while (input.size() < length) {
      const int value_length = static_cast<int>(rng() % 9);
      for (int i = 0; i < value_length; ++i) input += static_cast<char>('0' + rng() % 10);
      input += rng() % odd_one_in == 0 ? std::string(1, odd[rng() % odd.size()]) : "\r\n";
    }
    expect_same(input, rng() % 2 == 0, chunks[rng() % std::size(chunks)],
                way + "round " + std::to_string(round));
  }
}

TEST(Reference, LineInputsAgree) {
  line_inputs_agree(1500, 1222, "");
}

// The same by every way of indexing a block that this build and processor have, the scan that
// a 386 takes among them, which writes the byte after the block.
TEST(Reference, LineInputsAgreeByEveryWay) {
  struct BackToBest {
    ~BackToBest() { convert::use_best_index_way(); }
  } back;
  int ways = 0;
  for (convert::IndexWay way : {convert::IndexWay::kPortable, convert::IndexWay::kScalar,
                                convert::IndexWay::kSse2, convert::IndexWay::kAvx2}) {
    if (!convert::use_index_way(way)) continue;
    ++ways;
    line_inputs_agree(500, 1223, "way " + std::to_string(static_cast<int>(way)) + " ");
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(ways, 2);  // the byte-by-byte way and the scan, on every processor
}

}  // namespace
