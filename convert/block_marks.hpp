// Block marks: where a PWRD block's CRs and LFs are, and which of its 64-byte words hold a
// byte that no block of whole lines holds. Found with the widest vector instructions the
// processor has; every way gives the same marks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace convert {

inline constexpr std::uint8_t kEndOfData = 0x1A;

struct BlockMarks {
  static constexpr std::size_t kMaxWords = 8;
  std::uint64_t cr[kMaxWords];  // bit i of cr[w]: byte 64 w + i is a CR
  std::uint64_t lf[kMaxWords];
  std::uint32_t unusual;  // bit w: word w holds a comma, quote, NUL or end-of-data mark
};

// Marks the given number of whole 64-byte words of block.
void mark_block(const std::uint8_t* block, std::size_t words, BlockMarks& marks);

// The ways mark_block may go, for tests that compare them. A way the processor lacks is
// reported as not available.
enum class MarkWay { kPortable, kSse2, kAvx2 };
bool mark_way_available(MarkWay way);
void mark_block_by(MarkWay way, const std::uint8_t* block, std::size_t words, BlockMarks& marks);

}  // namespace convert
