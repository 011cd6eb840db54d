// Fuzzes the block index: every way that this build and processor have gives the index of the
// byte-by-byte way, for any block. The first two input bytes give the block's length (0 to
// 512); the rest are its bytes, and the bytes after them repeat "1\r\n", so that whole lines
// are common and a few changed bytes break them.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "convert/block_index.hpp"

namespace {

using convert::BlockIndex;
using convert::IndexWay;

constexpr std::size_t kBytes = BlockIndex::kBytes;

struct Block {
  std::uint8_t bytes[kBytes + convert::kReadSlack];
};

// The parts of two indexes that hold for their block are equal.
bool same(const BlockIndex& a, const BlockIndex& b) {
  if (a.len != b.len || a.mark_seen != b.mark_seen || a.whole_lines != b.whole_lines) return false;
  if (a.whole_lines) {
    return a.lf_count == b.lf_count && std::memcmp(a.lfs, b.lfs, a.lf_count * sizeof a.lfs[0]) == 0;
  }
  const std::size_t words = (a.len + convert::kMaskBits - 1) / convert::kMaskBits;
  return std::memcmp(a.stops, b.stops, words * sizeof a.stops[0]) == 0;
}

BlockIndex index_by(IndexWay way, Block b, std::size_t len) {  // a copy: a way may write it
  BlockIndex index;
  std::memset(&index, 0xA5, sizeof index);
  convert::index_block_by(way, b.bytes, len, index);
  return index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t len = (data[0] | std::size_t{data[1]} << 8) % (kBytes + 1);
  Block b;
  for (std::size_t i = 0; i < sizeof b.bytes; ++i) {
    b.bytes[i] = i + 2 < size ? data[i + 2] : static_cast<std::uint8_t>("1\r\n"[i % 3]);
  }
  const BlockIndex want = index_by(IndexWay::kPortable, b, len);
  for (IndexWay way : {IndexWay::kScalar, IndexWay::kSse2, IndexWay::kAvx2}) {
    if (!convert::index_way_available(way)) continue;
    if (!same(index_by(way, b, len), want)) std::abort();
  }
  return 0;
}
