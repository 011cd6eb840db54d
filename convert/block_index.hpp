// The block index, the first stage of the field reader: what a PWRD block holds that the
// field rules need, found once a block. All of the reader's vector code is here, behind one
// choice of way made at start; every way gives the same index.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/byte_classes.hpp"
#include "convert/read_slack.hpp"

namespace convert {

// The words of the block's bit masks. Without the vector ways the masks are 32-bit words,
// which every 32-bit and 16-bit target handles without library help.
#if defined(__x86_64__)
using MaskWord = std::uint64_t;
#else
using MaskWord = std::uint32_t;
#endif
inline constexpr std::size_t kMaskBits = sizeof(MaskWord) * 8;

struct BlockIndex {
  static constexpr std::size_t kBytes = 512;
  static constexpr std::size_t kWords = kBytes / kMaskBits;
  // Entries past the last LF that listing the LFs may write.
  static constexpr std::size_t kListSlack = 8;

  // The bytes that are data: up to the first end-of-data mark, or all of them.
  std::size_t len;
  bool mark_seen;  // the block holds an end-of-data mark
  // A full block with no byte of kLineBreaker, in which each byte but the last is a CR exactly
  // when the byte after it is an LF: every CR has its LF, and every LF but a first byte its
  // CR. Each of its lines is then one field.
  bool whole_lines;
  // For a block of whole lines: where its LFs lie, in order.
  std::size_t lf_count;
  std::uint16_t lfs[kBytes + kListSlack];
  // For any other block: bit i of stops[i / kMaskBits] is set when byte i, below len, is one of
  // kUnquotedStop. The words past len's word are not set.
  MaskWord stops[kWords];
};

// Indexes the len bytes (at most kBytes) at bytes, which must be readable for kBytes +
// kReadSlack bytes; the byte after the block is the index's own, which it may overwrite. The
// index is written in place: it is read many times for each block, and a copy of it would cost
// as much as a good part of the indexing.
void index_block(std::uint8_t* bytes, std::size_t len, BlockIndex& index);

// The ways index_block may go, for the tests that compare them: byte by byte (the definition
// the others are held to), one scan over the plain bytes with the LFs listed as they are met
// (chosen where there is no vector way, as on a 386), 16 bytes at a time (SSE2, every
// x86-64) and 32 at a time (AVX2, chosen when the processor has it). A way that this build or
// processor lacks is reported as not available.
enum class IndexWay { kPortable, kScalar, kSse2, kAvx2 };
bool index_way_available(IndexWay way);
void index_block_by(IndexWay way, std::uint8_t* bytes, std::size_t len, BlockIndex& index);
// Makes index_block go the given way from now on, so that the field reader and the record loop
// can be tested by every way (false, and no change, when it is not available); and back to the
// way chosen for this processor.
bool use_index_way(IndexWay way);
void use_best_index_way();

}  // namespace convert
