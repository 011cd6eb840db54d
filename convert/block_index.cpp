// Block index, three ways. Each way supplies the same three primitives (the LF mask with the
// "whole lines" verdict, the list of LFs, and the stop mask), and one driver puts them
// together, so the order of the work is written once. Every byte class comes from
// byte_classes.hpp.
#include "convert/block_index.hpp"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TIERSYNC_X86_64 1
#include <immintrin.h>
#endif

namespace convert {
namespace {

constexpr std::size_t kBytes = BlockIndex::kBytes;
constexpr std::size_t kWords = BlockIndex::kWords;
static_assert(kReadSlack >= 1, "the verdict reads the byte after the block");

// The bits of word w that lie below len.
MaskWord valid_bits(std::size_t w, std::size_t len) {
  return (w + 1) * kMaskBits <= len ? ~MaskWord{0} : (MaskWord{1} << (len % kMaskBits)) - 1;
}

// The mask words that hold the bits of len bytes.
constexpr std::size_t words_of(std::size_t len) {
  return (len + kMaskBits - 1) / kMaskBits;
}
static_assert(words_of(kBytes) == kWords, "a full block's stop marks fill the words exactly");

// Byte by byte: the definition that the vector ways are held to.
struct Portable {
  static bool lf_marks(const std::uint8_t* block, MaskWord* lf) {
    bool whole = true;
    for (std::size_t w = 0; w < kWords; ++w) {
      MaskWord bits = 0;
      for (std::size_t k = 0; k < kMaskBits; ++k) {
        const std::size_t i = w * kMaskBits + k;
        bits |= MaskWord{block[i] == kLf} << k;
        const bool paired = i + 1 == kBytes || (block[i] == kCr) == (block[i + 1] == kLf);
        whole = whole && paired && !kLineBreaker.has(block[i]);
      }
      lf[w] = bits;
    }
    return whole;
  }

  static std::size_t list_bits(const MaskWord* masks, std::uint16_t* out) {
    std::uint16_t* next = out;
    for (std::size_t w = 0; w < kWords; ++w) {
      for (MaskWord m = masks[w]; m != 0; m &= m - 1) {
        *next++ = static_cast<std::uint16_t>(w * kMaskBits + std::countr_zero(m));
      }
    }
    return static_cast<std::size_t>(next - out);
  }

  static void stop_marks(const std::uint8_t* bytes, std::size_t len, MaskWord* stops) {
    for (std::size_t w = 0; w < words_of(len); ++w) {
      MaskWord bits = 0;
      for (std::size_t k = 0; k < kMaskBits; ++k)
        bits |= MaskWord{kUnquotedStop.has(bytes[w * kMaskBits + k])} << k;
      stops[w] = bits & valid_bits(w, len);
    }
  }
};

// Byte by byte as well, for a processor without vector compares, where building the masks
// costs more than all the rest of the conversion: one scan over the plain bytes, which stops
// only at a byte that ends or breaks lines, and only a block that is not whole lines gets its
// stop marks, as the byte-by-byte way makes them.
// For each byte value: true for an LF, a CR and each byte of kLineBreaker.
constexpr std::array<bool, 256> scan_stops() {
  std::array<bool, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    t[byte] = byte == kLf || byte == kCr || kLineBreaker.has(byte);
  }
  return t;
}
constexpr std::array<bool, 256> kScanStops = scan_stops();
// The byte that the scan puts after the block, so that it needs no test for the block's end.
constexpr std::uint8_t kScanEnd = 0;
static_assert(kScanStops[kScanEnd]);
static_assert(kReadSlack >= 2, "the scan reads a pair at the byte after the block");

// The two bytes at p, as one word in memory order.
std::uint16_t pair_at(const std::uint8_t* p) {
  std::uint16_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
constexpr std::uint16_t kCrLf = std::endian::native == std::endian::little
                                    ? static_cast<std::uint16_t>(kLf << 8 | kCr)
                                    : static_cast<std::uint16_t>(kCr << 8 | kLf);

struct Scalar {
  // The first byte at or after p that is one of kScanStops, four bytes a step.
  static const std::uint8_t* skip_plain(const std::uint8_t* p) {
    for (;; p += 4) {
      if (kScanStops[p[0]]) return p;
      if (kScanStops[p[1]]) return p + 1;
      if (kScanStops[p[2]]) return p + 2;
      if (kScanStops[p[3]]) return p + 3;
    }
  }

  // The LFs of a full block into lfs, and their count; false when it is not whole lines. An LF
  // as the first byte ends a line of the block before. From there, every byte that the scan
  // stops at must start a CR LF pair, until it reaches the byte after the block, which it
  // writes itself; a CR as the last byte has its LF in the next block.
  static bool list_lines(std::uint8_t* block, std::uint16_t* lfs, std::size_t& count) {
    std::uint8_t* const end = block + kBytes;
    *end = kScanEnd;
    std::uint16_t* out = lfs;
    const std::uint8_t* p = block;
    if (*p == kLf) {
      *out++ = 0;
      ++p;
    }
    for (;;) {
      // Lines of one or two plain bytes (small numbers), the commonest kinds in PWRD data, in
      // one step each.
      if (!kScanStops[p[0]]) {
        if (pair_at(p + 1) == kCrLf) {
          *out++ = static_cast<std::uint16_t>(p + 2 - block);
          p += 3;
          continue;
        }
        if (!kScanStops[p[1]] && pair_at(p + 2) == kCrLf) {
          *out++ = static_cast<std::uint16_t>(p + 3 - block);
          p += 4;
          continue;
        }
      }
      p = skip_plain(p);
      if (pair_at(p) != kCrLf) break;
      *out++ = static_cast<std::uint16_t>(p + 1 - block);
      p += 2;
    }
    count = static_cast<std::size_t>(out - lfs);
    return p == end || (p + 1 == end && *p == kCr);
  }
};

#if defined(TIERSYNC_X86_64)

// For each byte value, the positions of its set bits, lowest first, and how many there are.
struct BitPositions {
  alignas(8) std::uint8_t at[256][8];
  std::uint8_t count[256];
};
constexpr BitPositions bit_positions() {
  BitPositions table{};
  for (int b = 0; b < 256; ++b) {
    int n = 0;
    for (int i = 0; i < 8; ++i) {
      if ((b >> i) & 1) table.at[b][n++] = static_cast<std::uint8_t>(i);
    }
    table.count[b] = static_cast<std::uint8_t>(n);
  }
  return table;
}
constexpr BitPositions kBitPositions = bit_positions();
static_assert(BlockIndex::kListSlack >= 8, "a byte of mask writes eight entries");

// A byte of mask at a time (x86 keeps a word's low byte first): its positions go to next,
// eight entries whether it has them or not, and next moves on by as many as it has.
std::size_t list_bits_by_table(const std::uint64_t* masks, std::uint16_t* out) {
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(masks);
  const __m128i eight = _mm_set1_epi16(8);
  const __m128i zero = _mm_setzero_si128();
  __m128i base = _mm_setzero_si128();
  std::uint16_t* next = out;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < kWords * 8; ++j) {
    const std::uint8_t byte = bytes[j];
    const __m128i offsets = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kBitPositions.at[byte])), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(next), _mm_add_epi16(offsets, base));
    next += kBitPositions.count[byte];
    base = _mm_add_epi16(base, eight);
  }
  return static_cast<std::size_t>(next - out);
}

// The lanes of v that hold a byte of c: one compare for each byte of the class.
template <std::size_t N>
__m128i in_class_sse2(__m128i v, const ByteClass<N>& c) {
  __m128i hit = _mm_setzero_si128();
  for (std::uint8_t b : c.bytes) {
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(b))));
  }
  return hit;
}

struct Sse2 {
  // Each step takes a vector of the block and the vector one byte on: a CR must sit exactly
  // where the next vector has an LF. The last byte's pair lies past the block and does not
  // count.
  static bool lf_marks(const std::uint8_t* block, std::uint64_t* lf) {
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCr));
    const __m128i lfs = _mm_set1_epi8(static_cast<char>(kLf));
    const __m128i last_byte = _mm_set_epi8(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    __m128i bad = _mm_setzero_si128();
    for (std::size_t w = 0; w < kWords; ++w) {
      std::uint64_t bits = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t* const at = block + w * kMaskBits + 16 * k;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        __m128i odd = _mm_xor_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(next, lfs));
        if (at + 16 == block + kBytes) odd = _mm_andnot_si128(last_byte, odd);
        bad = _mm_or_si128(bad, _mm_or_si128(odd, in_class_sse2(v, kLineBreaker)));
        bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)))}
                << (16 * k);
      }
      lf[w] = bits;
    }
    return _mm_movemask_epi8(bad) == 0;
  }

  static std::size_t list_bits(const std::uint64_t* masks, std::uint16_t* out) {
    return list_bits_by_table(masks, out);
  }

  static void stop_marks(const std::uint8_t* bytes, std::size_t len, std::uint64_t* stops) {
    for (std::size_t w = 0; w < words_of(len); ++w) {
      std::uint64_t bits = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        const __m128i v =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + w * kMaskBits + 16 * k));
        bits |= std::uint64_t{static_cast<std::uint16_t>(
                    _mm_movemask_epi8(in_class_sse2(v, kUnquotedStop)))}
                << (16 * k);
      }
      stops[w] = bits & valid_bits(w, len);
    }
  }
};

// The AVX2 way finds a class by one shuffle of a table by each byte's low half (see
// low_half_table); both classes it looks for allow one.
static_assert(low_half_table_is_exact(kLineBreaker));
static_assert(low_half_table_is_exact(kUnquotedStop));

template <std::size_t N>
__attribute__((target("avx2"))) __m256i low_half_table_avx2(const ByteClass<N>& c) {
  const auto t = low_half_table(c);
  __m128i half;
  std::memcpy(&half, t.data(), sizeof half);
  return _mm256_broadcastsi128_si256(half);
}

__attribute__((target("avx2"))) inline __m256i in_class_avx2(__m256i v, __m256i table) {
  return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, v), v);
}

struct Avx2 {
  __attribute__((target("avx2"))) static bool lf_marks(const std::uint8_t* block,
                                                       std::uint64_t* lf) {
    const __m256i breaker = low_half_table_avx2(kLineBreaker);
    const __m256i cr = _mm256_set1_epi8(static_cast<char>(kCr));
    const __m256i lfs = _mm256_set1_epi8(static_cast<char>(kLf));
    const __m256i last_byte =
        _mm256_set_epi64x(static_cast<std::int64_t>(0xff00000000000000u), 0, 0, 0);
    __m256i bad = _mm256_setzero_si256();
    std::uint32_t bits[2 * kWords];
#pragma GCC unroll 16
    for (std::size_t k = 0; k < 2 * kWords; ++k) {
      const std::uint8_t* const at = block + 32 * k;
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
      __m256i odd = _mm256_xor_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(next, lfs));
      if (k + 1 == 2 * kWords) odd = _mm256_andnot_si256(last_byte, odd);
      bad = _mm256_or_si256(bad, _mm256_or_si256(odd, in_class_avx2(v, breaker)));
      bits[k] = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lfs)));
    }
    for (std::size_t w = 0; w < kWords; ++w) {
      lf[w] = std::uint64_t{bits[2 * w]} | std::uint64_t{bits[2 * w + 1]} << 32;
    }
    return _mm256_testz_si256(bad, bad) != 0;
  }

  static std::size_t list_bits(const std::uint64_t* masks, std::uint16_t* out) {
    return list_bits_by_table(masks, out);
  }

  __attribute__((target("avx2"))) static void stop_marks(const std::uint8_t* bytes, std::size_t len,
                                                         std::uint64_t* stops) {
    const __m256i stop = low_half_table_avx2(kUnquotedStop);
    for (std::size_t w = 0; w < words_of(len); ++w) {
      const std::uint8_t* const at = bytes + w * kMaskBits;
      const auto lo = static_cast<std::uint32_t>(_mm256_movemask_epi8(
          in_class_avx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), stop)));
      const auto hi = static_cast<std::uint32_t>(_mm256_movemask_epi8(
          in_class_avx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32)), stop)));
      stops[w] = (std::uint64_t{lo} | std::uint64_t{hi} << 32) & valid_bits(w, len);
    }
  }
};

bool has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

#endif

// The one order of the work, whatever the way: a full block is judged first; a block of
// whole lines gets its LFs listed and needs nothing else (it holds no end-of-data mark and
// is never split at a stop byte); any other block is cut at its end-of-data mark, and its
// stop bytes are marked.
template <typename Way>
void index_with(std::uint8_t* bytes, std::size_t len, BlockIndex& index) {
  index.len = len;
  index.mark_seen = false;
  index.lf_count = 0;
  index.whole_lines = false;
  if (len == kBytes) {
    if constexpr (requires(std::size_t n) { Way::list_lines(bytes, index.lfs, n); }) {
      if (Way::list_lines(bytes, index.lfs, index.lf_count)) {
        index.whole_lines = true;
        return;
      }
      index.lf_count = 0;
    } else {
      MaskWord lf[kWords];
      if (Way::lf_marks(bytes, lf)) {
        index.whole_lines = true;
        index.lf_count = Way::list_bits(lf, index.lfs);
        return;
      }
    }
  }
  if (const void* mark = std::memchr(bytes, kEndOfData, len)) {
    index.len = static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - bytes);
    index.mark_seen = true;
  }
  if constexpr (requires { &Way::stop_marks; }) {
    Way::stop_marks(bytes, index.len, index.stops);
  } else {
    Portable::stop_marks(bytes, index.len, index.stops);
  }
}

using IndexFn = void (*)(std::uint8_t*, std::size_t, BlockIndex&);

IndexFn way_fn(IndexWay way) {
  switch (way) {
#if defined(TIERSYNC_X86_64)
    case IndexWay::kSse2:
      return index_with<Sse2>;
    case IndexWay::kAvx2:
      return has_avx2() ? index_with<Avx2> : nullptr;
#else
    case IndexWay::kSse2:
    case IndexWay::kAvx2:
      return nullptr;
#endif
    case IndexWay::kPortable:
      return index_with<Portable>;
    case IndexWay::kScalar:
      return index_with<Scalar>;
  }
  return nullptr;
}

// AVX2 when the processor has it, else SSE2, which every x86-64 has; the scan elsewhere.
IndexFn best_way() {
#if defined(TIERSYNC_X86_64)
  return has_avx2() ? index_with<Avx2> : index_with<Sse2>;
#else
  return index_with<Scalar>;
#endif
}

}  // namespace

// Chosen at the first block; a plain pointer, as the run has one thread.
static IndexFn g_best = nullptr;

void index_block(std::uint8_t* bytes, std::size_t len, BlockIndex& index) {
  if (g_best == nullptr) g_best = best_way();
  g_best(bytes, len, index);
}

bool index_way_available(IndexWay way) {
  return way_fn(way) != nullptr;
}

void index_block_by(IndexWay way, std::uint8_t* bytes, std::size_t len, BlockIndex& index) {
  way_fn(way)(bytes, len, index);
}

bool use_index_way(IndexWay way) {
  const IndexFn fn = way_fn(way);
  if (fn != nullptr) g_best = fn;
  return fn != nullptr;
}

void use_best_index_way() {
  g_best = nullptr;  // chosen again at the next block, by the one call of best_way
}

}  // namespace convert
