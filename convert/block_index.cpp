// Block marks, three ways: byte by byte, 16 bytes at a time (SSE2, on every x86-64), and
// 32 at a time (AVX2, chosen once when the processor has it).
#include "convert/block_marks.hpp"

#include <initializer_list>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TIERSYNC_X86_64 1
#include <immintrin.h>
#endif

namespace convert {
namespace {

bool unusual_byte(std::uint8_t b) {
  return b == ',' || b == '"' || b == 0 || b == kEndOfData;
}

void mark_portable(const std::uint8_t* block, BlockMarks& marks) {
  bool whole = true;
  for (std::size_t w = 0; w < BlockMarks::kWords; ++w) {
    std::uint64_t lf = 0;
    for (std::size_t k = 0; k < 64; ++k) {
      const std::size_t i = w * 64 + k;
      lf |= std::uint64_t{block[i] == '\n'} << k;
      const bool paired =
          i + 1 == BlockMarks::kBytes || (block[i] == '\r') == (block[i + 1] == '\n');
      whole = whole && paired && !unusual_byte(block[i]);
    }
    marks.lf[w] = lf;
  }
  marks.whole_lines = whole;
}

#if defined(TIERSYNC_X86_64)

// Each step takes a vector of the block and the vector one byte on: a CR must sit exactly
// where the next vector has an LF. The last byte's pair lies past the block and is not looked
// at.
void mark_sse2(const std::uint8_t* block, BlockMarks& marks) {
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i nul = _mm_setzero_si128();
  const __m128i end = _mm_set1_epi8(static_cast<char>(kEndOfData));
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i last_byte = _mm_set_epi8(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  __m128i bad = _mm_setzero_si128();
  for (std::size_t w = 0; w < BlockMarks::kWords; ++w) {
    std::uint64_t lfs = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::uint8_t* const at = block + w * 64 + 16 * k;
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
      __m128i odd = _mm_xor_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(next, lf));
      if (at + 16 == block + BlockMarks::kBytes) odd = _mm_andnot_si128(last_byte, odd);
      bad = _mm_or_si128(
          bad,
          _mm_or_si128(
              odd, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, quote)),
                                _mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, end)))));
      lfs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))}
             << (16 * k);
    }
    marks.lf[w] = lfs;
  }
  marks.whole_lines = _mm_movemask_epi8(bad) == 0;
}

__attribute__((target("avx2"))) void mark_avx2(const std::uint8_t* block, BlockMarks& marks) {
  // Each unusual byte has a low half of its own (0x00, 0x1A, 0x22, 0x2C), so one table lookup
  // by the low half gives the only unusual byte that a byte could be; 0x80 stands where there
  // is none, and a byte of 0x80 or more looks up 0, so neither ever matches.
  // clang-format off
  const __m256i unusual_by_low_half = _mm256_setr_epi8(
      0x00, -128, 0x22, -128, -128, -128, -128, -128, -128, -128, 0x1A, -128, 0x2C, -128, -128, -128,
      0x00, -128, 0x22, -128, -128, -128, -128, -128, -128, -128, 0x1A, -128, 0x2C, -128, -128, -128);
  // clang-format on
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i last_byte =
      _mm256_set_epi64x(static_cast<std::int64_t>(0xff00000000000000u), 0, 0, 0);
  __m256i bad = _mm256_setzero_si256();
  std::uint32_t lfs[2 * BlockMarks::kWords];
#pragma GCC unroll 16
  for (std::size_t k = 0; k < 2 * BlockMarks::kWords; ++k) {
    const std::uint8_t* const at = block + 32 * k;
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    __m256i odd = _mm256_xor_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(next, lf));
    if (k + 1 == 2 * BlockMarks::kWords) odd = _mm256_andnot_si256(last_byte, odd);
    const __m256i unusual = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(unusual_by_low_half, v), v);
    bad = _mm256_or_si256(bad, _mm256_or_si256(odd, unusual));
    lfs[k] = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf)));
  }
  for (std::size_t w = 0; w < BlockMarks::kWords; ++w) {
    marks.lf[w] = std::uint64_t{lfs[2 * w]} | std::uint64_t{lfs[2 * w + 1]} << 32;
  }
  marks.whole_lines = _mm256_testz_si256(bad, bad) != 0;
}

bool has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

#endif

using MarkFn = void (*)(const std::uint8_t*, BlockMarks&);

MarkFn way_fn(MarkWay way) {
  switch (way) {
#if defined(TIERSYNC_X86_64)
    case MarkWay::kSse2:
      return mark_sse2;
    case MarkWay::kAvx2:
      return has_avx2() ? mark_avx2 : nullptr;
#else
    case MarkWay::kSse2:
    case MarkWay::kAvx2:
      return nullptr;
#endif
    case MarkWay::kPortable:
      return mark_portable;
  }
  return nullptr;
}

MarkFn best_way() {
  for (MarkWay way : {MarkWay::kAvx2, MarkWay::kSse2}) {
    if (MarkFn fn = way_fn(way)) return fn;
  }
  return mark_portable;
}

}  // namespace

void mark_block(const std::uint8_t* block, BlockMarks& marks) {
  static const MarkFn best = best_way();
  best(block, marks);
}

bool mark_way_available(MarkWay way) {
  return way_fn(way) != nullptr;
}

void mark_block_by(MarkWay way, const std::uint8_t* block, BlockMarks& marks) {
  way_fn(way)(block, marks);
}

}  // namespace convert
