// Every way of marking a block that this processor has gives the marks of the byte-by-byte way.
#include "convert/block_marks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

namespace {

using convert::BlockMarks;
using convert::MarkWay;

TEST(BlockMarks, EveryWayAgreesWithBytewise) {
  std::mt19937 rng(7);
  // The length 9 is needed because the text holds a NUL: built from the literal alone, the string
  // would stop after the quote, at four bytes.
  const std::string often = std::string("\r\n,\"\0\x1a 01", 9);
  int compared = 0;
  for (int round = 0; round < 2000; ++round) {
    const std::size_t words = 1 + rng() % BlockMarks::kMaxWords;
    std::uint8_t block[BlockMarks::kMaxWords * 64];
    // The divisor is a power of two from 1 to 128: at 1 every byte is random, at 128 about one in
    // 128 is and the rest come from the short list.
    const unsigned odd_one_in = 1u << (rng() % 8);
    for (std::size_t i = 0; i < words * 64; ++i) {
      block[i] = rng() % odd_one_in == 0 ? static_cast<std::uint8_t>(rng())
                                         : static_cast<std::uint8_t>(often[rng() % often.size()]);
    }
    BlockMarks want{};
    convert::mark_block_by(MarkWay::kPortable, block, words, want);
    for (MarkWay way : {MarkWay::kSse2, MarkWay::kAvx2}) {
      if (!convert::mark_way_available(way)) continue;
      BlockMarks got{};
      convert::mark_block_by(way, block, words, got);
      ++compared;
      ASSERT_EQ(got.unusual, want.unusual) << "round " << round;
      // Only the words asked for are compared; a round may mark fewer than the arrays hold.
      for (std::size_t w = 0; w < words; ++w) {
        ASSERT_EQ(got.cr[w], want.cr[w]) << "round " << round << " word " << w;
        ASSERT_EQ(got.lf[w], want.lf[w]) << "round " << round << " word " << w;
      }
    }
  }
  // With neither way available the loop compares nothing, so the test reports a skip instead of an
  // empty pass.
  if (compared == 0) GTEST_SKIP() << "only the byte-by-byte way on this processor";
}

TEST(BlockMarks, EachUnusualByteMarksItsWord) {
  for (std::uint8_t b :
       {std::uint8_t{','}, std::uint8_t{'"'}, std::uint8_t{0}, convert::kEndOfData}) {
    for (std::size_t at :
         {std::size_t{0}, std::size_t{63}, std::size_t{64 * 5 + 17}, std::size_t{511}}) {
      std::uint8_t block[512];
      std::fill(std::begin(block), std::end(block), std::uint8_t{'7'});
      block[at] = b;
      BlockMarks marks{};
      convert::mark_block(block, 8, marks);
      // Equality also proves that the filler sets no bit: offset 337 lies in word 5, so the mask
      // must be exactly 32, and offset 511 gives 128.
      EXPECT_EQ(marks.unusual, 1u << (at / 64)) << int{b} << " at " << at;
    }
  }
}

}  // namespace
