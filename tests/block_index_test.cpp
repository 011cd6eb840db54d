// Every way of marking a block that this processor has gives the marks of the byte-by-byte way,
// and a block is whole lines exactly when its CRs and LFs pair up and no unusual byte is in it.
#include "convert/block_marks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

namespace {

using convert::BlockMarks;
using convert::MarkWay;

// A block, with the byte after it that marking reads.
struct Block {
  std::uint8_t bytes[BlockMarks::kBytes + 1];
};

// Whole lines of one to eight digits, starting part way into a line.
Block lines_block(std::mt19937& rng) {
  std::string text = std::string(rng() % 2, '\n');
  while (text.size() <= BlockMarks::kBytes) {
    text.append(1 + rng() % 8, static_cast<char>('0' + rng() % 10)).append("\r\n");
  }
  Block b{};
  std::copy_n(text.begin(), BlockMarks::kBytes + 1, b.bytes);
  return b;
}

TEST(BlockMarks, EveryWayAgreesWithBytewise) {
  std::mt19937 rng(7);
  const std::string often = std::string("\r\n,\"\0\x1a 01", 9);
  int compared = 0;
  int whole = 0;
  for (int round = 0; round < 3000; ++round) {
    Block b = lines_block(rng);
    // From no odd byte at all to many, anywhere, the byte after the block included.
    const int odd = round % 3 == 0 ? 0 : static_cast<int>(rng() % 8);
    for (int i = 0; i < odd; ++i) {
      b.bytes[rng() % std::size(b.bytes)] =
          rng() % 4 == 0 ? static_cast<std::uint8_t>(rng())
                         : static_cast<std::uint8_t>(often[rng() % often.size()]);
    }
    BlockMarks want{};
    convert::mark_block_by(MarkWay::kPortable, b.bytes, want);
    whole += want.whole_lines;
    for (MarkWay way : {MarkWay::kSse2, MarkWay::kAvx2}) {
      if (!convert::mark_way_available(way)) continue;
      BlockMarks got{};
      convert::mark_block_by(way, b.bytes, got);
      ++compared;
      ASSERT_EQ(got.whole_lines, want.whole_lines) << "round " << round;
      for (std::size_t w = 0; w < BlockMarks::kWords; ++w) {
        ASSERT_EQ(got.lf[w], want.lf[w]) << "round " << round << " word " << w;
      }
    }
  }
  EXPECT_GT(whole, 1000);
  if (compared == 0) GTEST_SKIP() << "only the byte-by-byte way on this processor";
}

// One byte set into a block of whole lines, by every way: at the first and last byte, either
// side of each 16-, 32- and 64-byte edge, and in the byte after the block.
TEST(BlockMarks, OneByteDecidesWholeLines) {
  struct Case {
    const char* what;
    std::uint8_t byte;
    bool whole;
  };
  const Case cases[] = {
      {"comma", ',', false},     {"quote", '"', false},
      {"NUL", 0, false},         {"end-of-data mark", convert::kEndOfData, false},
      {"lone CR", '\r', false},  {"lone LF", '\n', false},
      {"blank", ' ', true},      {"tab", '\t', true},
      {"byte 0xff", 0xff, true},
  };
  // "1\r\n" over and over: a CR at 3k+1, an LF at 3k+2; the digits are where a byte goes in.
  Block base{};
  for (std::size_t i = 0; i < std::size(base.bytes); ++i) base.bytes[i] = "1\r\n"[i % 3];
  std::vector<std::size_t> digits;
  for (std::size_t edge : {std::size_t{0}, std::size_t{16}, std::size_t{32}, std::size_t{64},
                           std::size_t{256}, std::size_t{496}, std::size_t{512}}) {
    for (std::size_t i = edge >= 3 ? edge - 3 : 0; i <= edge + 3 && i < std::size(base.bytes);
         ++i) {
      if (i % 3 == 0) digits.push_back(i);
    }
  }
  digits.push_back(BlockMarks::kBytes);  // the byte after the block, which never counts
  for (MarkWay way : {MarkWay::kPortable, MarkWay::kSse2, MarkWay::kAvx2}) {
    if (!convert::mark_way_available(way)) continue;
    for (const Case& c : cases) {
      for (std::size_t at : digits) {
        Block b = base;
        b.bytes[at] = c.byte;
        BlockMarks marks{};
        convert::mark_block_by(way, b.bytes, marks);
        // A first byte may be an LF whose CR came before the block.
        const bool want = c.whole || at == BlockMarks::kBytes || (at == 0 && c.byte == '\n');
        EXPECT_EQ(marks.whole_lines, want) << c.what << " at " << at << " way " << int(way);
      }
    }
  }
}

// Every byte value, put in a block of whole lines at a digit's place, is judged alike by every
// way: only a comma, quote, NUL or end-of-data mark, or a CR or LF out of its pair, breaks it.
TEST(BlockMarks, EveryByteValueAgrees) {
  Block base{};
  for (std::size_t i = 0; i < std::size(base.bytes); ++i) base.bytes[i] = "1\r\n"[i % 3];
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    const bool whole = byte != ',' && byte != '"' && byte != 0 && byte != convert::kEndOfData &&
                       byte != '\r' && byte != '\n';
    for (std::size_t at : {std::size_t{3}, std::size_t{255}, std::size_t{510}}) {
      Block b = base;
      b.bytes[at] = byte;
      for (MarkWay way : {MarkWay::kPortable, MarkWay::kSse2, MarkWay::kAvx2}) {
        if (!convert::mark_way_available(way)) continue;
        BlockMarks marks{};
        convert::mark_block_by(way, b.bytes, marks);
        EXPECT_EQ(marks.whole_lines, whole)
            << "byte " << value << " at " << at << " way " << int(way);
      }
    }
  }
}

// The block's first byte may be the LF of a CR before it, its last a CR whose LF comes after.
TEST(BlockMarks, LinesMayRunOverEitherEdge) {
  Block b{};
  for (std::size_t i = 0; i < std::size(b.bytes); ++i) b.bytes[i] = "\n1\r"[i % 3];
  ASSERT_EQ(b.bytes[0], '\n');
  ASSERT_EQ(b.bytes[BlockMarks::kBytes - 1], '1');
  b.bytes[BlockMarks::kBytes - 1] = '\r';  // the block ends "\r\n\r"
  for (MarkWay way : {MarkWay::kPortable, MarkWay::kSse2, MarkWay::kAvx2}) {
    if (!convert::mark_way_available(way)) continue;
    BlockMarks marks{};
    convert::mark_block_by(way, b.bytes, marks);
    EXPECT_TRUE(marks.whole_lines) << int(way);
    EXPECT_EQ(marks.lf[0] & 0xf, 0b1001u) << int(way);
  }
}

}  // namespace
