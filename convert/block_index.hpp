// Block marks: where a full PWRD block's LFs are, and whether it is a block of whole lines.
// Found with the widest vector instructions the processor has; every way gives the same marks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace convert {

inline constexpr std::uint8_t kEndOfData = 0x1A;

struct BlockMarks {
  static constexpr std::size_t kBytes = 512;
  static constexpr std::size_t kWords = kBytes / 64;
  std::uint64_t lf[kWords];  // bit i of lf[w]: byte 64 w + i is an LF
  // No comma, quote, NUL or end-of-data mark, and each byte but the last is a CR exactly when
  // the byte after it is an LF: every CR has its LF, and every LF but a first byte its CR.
  bool whole_lines;
};

// Marks a block of kBytes bytes. The byte after the block is read too, and does not count.
void mark_block(const std::uint8_t* block, BlockMarks& marks);

// The ways mark_block may go, for tests that compare them. A way the processor lacks is
// reported as not available.
enum class MarkWay { kPortable, kSse2, kAvx2 };
bool mark_way_available(MarkWay way);
void mark_block_by(MarkWay way, const std::uint8_t* block, BlockMarks& marks);

}  // namespace convert
