// Every way of indexing a block that this build and processor have gives the index of the
// byte-by-byte way; and the byte-by-byte way gives what the byte classes say.
#include "convert/block_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using convert::BlockIndex;
using convert::IndexWay;

constexpr std::size_t kBytes = BlockIndex::kBytes;
constexpr IndexWay kWays[] = {IndexWay::kPortable, IndexWay::kScalar, IndexWay::kSse2,
                              IndexWay::kAvx2};

// A block buffer: the block, and the read slack after it.
struct Block {
  std::uint8_t bytes[kBytes + convert::kReadSlack];
};

// The block is copied, as a way may write the byte after it.
BlockIndex index_by(IndexWay way, Block b, std::size_t len) {
  BlockIndex index;
  std::fill_n(reinterpret_cast<unsigned char*>(&index), sizeof index, 0xA5);  // no leftovers
  convert::index_block_by(way, b.bytes, len, index);
  return index;
}

// The parts of an index that hold for its block: the LF list of a block of whole lines, the
// stop words of any other block.
std::string describe(const BlockIndex& x) {
  std::ostringstream out;
  out << "len " << x.len << " mark " << x.mark_seen << " whole " << x.whole_lines;
  if (x.whole_lines) {
    out << " lfs";
    for (std::size_t i = 0; i < x.lf_count; ++i) out << ' ' << x.lfs[i];
  } else {
    out << " stops" << std::hex;
    for (std::size_t w = 0; w < (x.len + convert::kMaskBits - 1) / convert::kMaskBits; ++w)
      out << ' ' << x.stops[w];
  }
  return out.str();
}

// "1\r\n" over and over, the slack included: whole lines, with a digit at 3k, a CR at 3k+1
// and an LF at 3k+2.
Block lines_base() {
  Block b{};
  for (std::size_t i = 0; i < std::size(b.bytes); ++i) b.bytes[i] = "1\r\n"[i % 3];
  return b;
}

// Every byte value, set at each place next to a 16-, 32- and 64-byte edge, at the first and
// last byte and in the byte after the block, in a full block and in short ones: every way gives
// the byte-by-byte index. Where the byte replaces a digit of a full block, the index is also
// what the byte classes say of that byte.
TEST(BlockIndex, EveryByteValueAtTheEdges) {
  std::vector<std::size_t> places;
  for (std::size_t edge : {0, 16, 32, 64, 256, 496, 512}) {
    for (std::size_t i = edge >= 3 ? edge - 3 : 0; i <= edge + 3 && i <= kBytes; ++i) {
      if (std::find(places.begin(), places.end(), i) == places.end()) places.push_back(i);
    }
  }
  const Block base = lines_base();
  for (std::size_t len : {kBytes, std::size_t{300}, std::size_t{63}}) {
    for (int value = 0; value < 256; ++value) {
      const auto byte = static_cast<std::uint8_t>(value);
      for (std::size_t at : places) {
        Block b = base;
        b.bytes[at] = byte;
        const BlockIndex want = index_by(IndexWay::kPortable, b, len);
        const std::string what = "byte " + std::to_string(value) + " at " + std::to_string(at) +
                                 " of " + std::to_string(len);
        if (len == kBytes && at % 3 == 0) {
          // A digit's place: a CR there lacks its LF, an LF there its CR (a first byte may be
          // the LF of a CR before the block); the byte after the block never counts.
          const bool lone = (byte == '\r' || byte == '\n') && !(at == 0 && byte == '\n');
          const bool breaks = at < kBytes && (convert::kLineBreaker.in[byte] || lone);
          ASSERT_EQ(want.whole_lines, !breaks) << what;
          const bool mark = at < kBytes && byte == convert::kEndOfData;
          ASSERT_EQ(want.mark_seen, mark) << what;
          ASSERT_EQ(want.len, mark ? at : kBytes) << what;
          if (want.whole_lines) {
            const std::size_t lfs = kBytes / 3 + (at == 0 && byte == '\n');
            ASSERT_EQ(want.lf_count, lfs) << what;
          } else if (!mark) {
            const bool stop = at < kBytes && convert::kUnquotedStop.in[byte];
            ASSERT_EQ((want.stops[at / convert::kMaskBits] >> (at % convert::kMaskBits)) & 1,
                      convert::MaskWord{stop})
                << what;
          }
        }
        for (IndexWay way : kWays) {
          if (!convert::index_way_available(way)) continue;
          ASSERT_EQ(describe(index_by(way, b, len)), describe(want))
              << what << " way " << static_cast<int>(way);
        }
      }
    }
  }
}

// Random blocks, from whole lines to many odd bytes anywhere, of random lengths.
TEST(BlockIndex, RandomBlocksAgree) {
  std::mt19937 rng(7);
  const std::string often = std::string("\r\n,\"\0\x1a 01", 9);
  int whole = 0;
  for (int round = 0; round < 3000; ++round) {
    // Whole lines of one to eight digits, starting part way into a line.
    std::string text = std::string(rng() % 2, '\n');
    while (text.size() < sizeof(Block)) {
      text.append(1 + rng() % 8, static_cast<char>('0' + rng() % 10)).append("\r\n");
    }
    Block b{};
    std::copy_n(text.begin(), sizeof b.bytes, b.bytes);
    const int odd = round % 3 == 0 ? 0 : static_cast<int>(rng() % 8);
    for (int i = 0; i < odd; ++i) {
      b.bytes[rng() % (kBytes + 1)] = rng() % 4 == 0
                                          ? static_cast<std::uint8_t>(rng())
                                          : static_cast<std::uint8_t>(often[rng() % often.size()]);
    }
    const std::size_t len = round % 4 == 0 ? rng() % (kBytes + 1) : kBytes;
    const BlockIndex want = index_by(IndexWay::kPortable, b, len);
    whole += want.whole_lines;
    for (IndexWay way : kWays) {
      if (!convert::index_way_available(way)) continue;
      ASSERT_EQ(describe(index_by(way, b, len)), describe(want))
          << "round " << round << " way " << static_cast<int>(way);
    }
  }
  EXPECT_GT(whole, 700);
}

// The block's first byte may be the LF of a CR before it, its last a CR whose LF comes after;
// the LFs are listed in order, the first byte's included.
TEST(BlockIndex, LinesMayRunOverEitherEdge) {
  Block b{};
  for (std::size_t i = 0; i < std::size(b.bytes); ++i) b.bytes[i] = "\n1\r"[i % 3];
  ASSERT_EQ(b.bytes[kBytes - 1], '1');
  b.bytes[kBytes - 1] = '\r';  // the block ends "\r\n\r"
  std::vector<std::uint16_t> lfs;
  for (std::size_t i = 0; i < kBytes; i += 3) lfs.push_back(static_cast<std::uint16_t>(i));
  for (IndexWay way : kWays) {
    if (!convert::index_way_available(way)) continue;
    const BlockIndex index = index_by(way, b, kBytes);
    EXPECT_TRUE(index.whole_lines) << static_cast<int>(way);
    EXPECT_EQ(std::vector<std::uint16_t>(index.lfs, index.lfs + index.lf_count), lfs)
        << static_cast<int>(way);
  }
}

}  // namespace
