// Block marks, three ways: byte by byte, 16 bytes at a time (SSE2, on every x86-64), and
// 32 at a time (AVX2, chosen once when the processor has it).
#include "convert/block_marks.hpp"

#include <initializer_list>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The vector ways depend on the compiler as well as the processor: the target attribute and the
// __builtin_cpu calls are GCC and Clang extensions, so a build without this macro has only
// mark_portable.
#define TIERSYNC_X86_64 1
#include <immintrin.h>
#endif

namespace convert {
namespace {

// CR and LF are left out because they get masks of their own. The vector ways spell out these same
// four compares, so a change to the set must be made in all three.
bool unusual_byte(std::uint8_t b) {
  return b == ',' || b == '"' || b == 0 || b == kEndOfData;
}

// Reads words * 64 bytes and writes only the first words entries of cr and lf; later entries keep
// what they held. words may be at most BlockMarks::kMaxWords.
void mark_portable(const std::uint8_t* block, std::size_t words, BlockMarks& marks) {
  marks.unusual = 0;
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t cr = 0, lf = 0;
    bool unusual = false;
    for (std::size_t k = 0; k < 64; ++k) {
      const std::uint8_t b = block[w * 64 + k];
      // Widened to 64 bits before the shift, since k goes up to 63. A CR at block byte 70 has w =
      // 1 and k = 6, so it sets bit 6 of cr[1].
      cr |= std::uint64_t{b == '\r'} << k;
      lf |= std::uint64_t{b == '\n'} << k;
      unusual = unusual || unusual_byte(b);
    }
    marks.cr[w] = cr;
    marks.lf[w] = lf;
    marks.unusual |= std::uint32_t{unusual} << w;
  }
}

#if defined(TIERSYNC_X86_64)

void mark_sse2(const std::uint8_t* block, std::size_t words, BlockMarks& marks) {
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i nul = _mm_setzero_si128();
  const __m128i end = _mm_set1_epi8(static_cast<char>(kEndOfData));
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  marks.unusual = 0;
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t crs = 0, lfs = 0;
    // Gathers matches from all four 16-byte parts; only whether the word has one is kept, not
    // where.
    __m128i seen = _mm_setzero_si128();
    for (std::size_t k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + w * 64 + 16 * k));
      seen = _mm_or_si128(
          seen, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, quote)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, end))));
      // Each part gives 16 bits, moved to its place in the word: a CR at byte 37 is bit 5 of part
      // k = 2, and 5 + 32 puts it at bit 37.
      crs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))}
             << (16 * k);
      lfs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))}
             << (16 * k);
    }
    marks.cr[w] = crs;
    marks.lf[w] = lfs;
    marks.unusual |= std::uint32_t{_mm_movemask_epi8(seen) != 0} << w;
  }
}

// The attribute turns on AVX2 for this function alone, so the rest of the file still runs on any
// x86-64. It may be called only after has_avx2 has said yes.
__attribute__((target("avx2"))) void mark_avx2(const std::uint8_t* block, std::size_t words,
                                               BlockMarks& marks) {
  const __m256i comma = _mm256_set1_epi8(',');
  const __m256i quote = _mm256_set1_epi8('"');
  const __m256i nul = _mm256_setzero_si256();
  const __m256i end = _mm256_set1_epi8(static_cast<char>(kEndOfData));
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  marks.unusual = 0;
  for (std::size_t w = 0; w < words; ++w) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + w * 64));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + w * 64 + 32));
    const __m256i seen_lo =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(lo, comma), _mm256_cmpeq_epi8(lo, quote)),
                        _mm256_or_si256(_mm256_cmpeq_epi8(lo, nul), _mm256_cmpeq_epi8(lo, end)));
    const __m256i seen_hi =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(hi, comma), _mm256_cmpeq_epi8(hi, quote)),
                        _mm256_or_si256(_mm256_cmpeq_epi8(hi, nul), _mm256_cmpeq_epi8(hi, end)));
    // The casts to 32 bits unsigned matter: a match at byte 31 makes lo_mask negative, and sign
    // extension would then set all the upper 32 bits, which belong to hi_mask.
    const auto bits = [](int lo_mask, int hi_mask) {
      return std::uint64_t{static_cast<std::uint32_t>(lo_mask)} |
             std::uint64_t{static_cast<std::uint32_t>(hi_mask)} << 32;
    };
    marks.cr[w] = bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, cr)),
                       _mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, cr)));
    marks.lf[w] = bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, lf)),
                       _mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, lf)));
    marks.unusual |= std::uint32_t{_mm256_movemask_epi8(_mm256_or_si256(seen_lo, seen_hi)) != 0}
                     << w;
  }
}

bool has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

#endif

using MarkFn = void (*)(const std::uint8_t*, std::size_t, BlockMarks&);

// Gives null for a way this build or processor lacks; best_way and mark_way_available both rely on
// that.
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
  // Widest first, so the first way available wins. Without the vector ways both give null and the
  // loop falls through to mark_portable.
  for (MarkWay way : {MarkWay::kAvx2, MarkWay::kSse2}) {
    if (MarkFn fn = way_fn(way)) return fn;
  }
  return mark_portable;
}

}  // namespace

void mark_block(const std::uint8_t* block, std::size_t words, BlockMarks& marks) {
  // Chosen at the first call and kept, so the processor is asked once and later calls cost only
  // the jump through the pointer.
  static const MarkFn best = best_way();
  best(block, words, marks);
}

bool mark_way_available(MarkWay way) {
  return way_fn(way) != nullptr;
}

// The way must be one that mark_way_available accepts, as the pointer is called without a test for
// null.
void mark_block_by(MarkWay way, const std::uint8_t* block, std::size_t words, BlockMarks& marks) {
  way_fn(way)(block, words, marks);
}

}  // namespace convert
