// The record loop against the simple reference reading: every seed of the fuzz corpus, and
// random inputs drawn mostly from the bytes the rules care about.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "fuzz/convert_once.hpp"
#include "reference/reference_list.hpp"
#include "scratch_dir.hpp"

namespace {

using testing_support::convert_once;
using testing_support::visible;

// Only convert_once gets the chunk size; the reference reads the input whole, so a result that
// varies with chunk fails here. A failed ASSERT leaves just this helper, and the caller's loops go
// on.
void expect_same(const std::string& input, bool batch_limits, std::size_t chunk,
                 const std::string& what) {
  const reference::ListResult got = convert_once(input, batch_limits, chunk);
  const reference::ListResult want = reference::reference_list(input, batch_limits);
  ASSERT_EQ(visible(got.list), visible(want.list)) << what << "\n  input: " << visible(input);
  ASSERT_EQ(got.failed, want.failed) << what << "\n  input: " << visible(input);
}

TEST(Reference, CorpusSeedsAgree) {
  const std::filesystem::path dir = std::filesystem::path(TIERSYNC_SOURCE_DIR) / "tests/fuzz/corpus/records";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string bytes = testing_support::ScratchDir::read(entry.path().string());
    // substr(1) below drops the seed's first byte and would throw on an empty string; a one-byte
    // seed still tests empty input.
    if (bytes.empty()) continue;
    ++seeds;
    for (bool y : {true, false}) {
      for (std::size_t chunk : {512u, 1u, 7u}) expect_same(bytes.substr(1), y, chunk, entry.path());
    }
  }
  // Without a minimum, a directory with no usable seeds would pass with nothing compared.
  EXPECT_GT(seeds, 5);
}

TEST(Reference, RandomInputsAgree) {
  std::mt19937 rng(20261222);
  // The explicit length 8 keeps the NUL; without it the literal would end after the comma, at four
  // bytes.
  const std::string alphabet = std::string("\"\r\n,\0\x1a \t", 8) + "AB1";
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    const int length = static_cast<int>(rng() % 400);
    for (int i = 0; i < length; ++i) {
      input += rng() % 8 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    // The generator carries on between rounds, so replaying round n means running from round 0.
    expect_same(input, rng() % 2 == 0, 1 + rng() % 64, "round " + std::to_string(round));
  }
}

}  // namespace
