// Field reader. A full block of whole lines gets the list of its LFs, so each of its lines is
// taken by an index step; any other block gets a bit mask of its commas, CRs, LFs and NULs,
// so an ordinary field is found without looking at each byte; anything unusual goes the
// general way, which scans runs of bytes with one table lookup a byte.
#include "convert/field_reader.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/block_marks.hpp"
#include "host/failure.hpp"

namespace convert {
namespace {

constexpr std::array<bool, 256> special_bytes(std::initializer_list<std::uint8_t> bytes) {
  std::array<bool, 256> table{};
  for (std::uint8_t b : bytes) table[b] = true;
  return table;
}

// Bytes that stop a run of collected bytes in an unquoted and in a quoted field.
constexpr auto kUnquotedStop = special_bytes({',', '\r', '\n', '\0'});
constexpr auto kQuotedStop = special_bytes({'"', '\0'});

#if defined(__SSE2__)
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
#endif

// Writes the position of each set bit of the words of masks to out, lowest first, and says
// how many. Up to 8 entries past them may be written as well.
inline std::size_t list_bits(const std::uint64_t* masks, std::size_t words, std::uint16_t* out) {
  std::uint16_t* next = out;
#if defined(__SSE2__)
  // A byte of mask at a time (x86 keeps a word's low byte first): its positions go to next,
  // eight entries whether it has them or not, and next moves on by as many as it has.
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(masks);
  const __m128i eight = _mm_set1_epi16(8);
  const __m128i zero = _mm_setzero_si128();
  __m128i base = _mm_setzero_si128();
#pragma GCC unroll 8
  for (std::size_t j = 0; j < words * 8; ++j) {
    const std::uint8_t byte = bytes[j];
    const __m128i offsets = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kBitPositions.at[byte])), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(next), _mm_add_epi16(offsets, base));
    next += kBitPositions.count[byte];
    base = _mm_add_epi16(base, eight);
  }
#else
  for (std::size_t w = 0; w < words; ++w) {
    for (std::uint64_t m = masks[w]; m != 0; m &= m - 1) {
      *next++ = static_cast<std::uint16_t>(w * 64 + std::countr_zero(m));
    }
  }
#endif
  return static_cast<std::size_t>(next - out);
}

}  // namespace

bool FieldReader::fill() {
  if (ended_ || mark_seen_) {
    ended_ = true;
    return false;
  }
  if (lasting_in_block_) {
    lasting_ = lasting_copy_.assign(lasting_);
    lasting_in_block_ = false;
  }
  const std::size_t n = source_.read_block(buf_, kBlockSize);
  pos_ = 0;
  len_ = n;
  lines_ = 0;
  line_ = 0;
  line_pos_ = buf_[0] == '\n' ? kNoPos : 0;
  // A block of whole lines holds no end-of-data mark, so only other blocks are searched, and
  // only other blocks need their stops marked.
  whole_lines_ = index_lines();
  if (whole_lines_) return true;
  if (const void* mark = std::memchr(buf_, kEndOfData, n)) {
    len_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - buf_);
    mark_seen_ = true;
  }
  if (len_ == 0) {
    ended_ = true;
    return false;
  }
  index_stops();
  return true;
}

namespace {

#if !defined(__SSE2__)
// Bits of the bytes of a 64-byte word that equal c.
inline std::uint64_t bytes_equal(const std::uint8_t* bytes, std::uint8_t c) {
  std::uint64_t bits = 0;
  for (std::size_t k = 0; k < 64; ++k) bits |= std::uint64_t{bytes[k] == c} << k;
  return bits;
}
#endif

// The bits past the block's end in its last word, whose bytes are left over from before.
inline std::uint64_t valid_bits(std::size_t w, std::size_t len) {
  return (w + 1) * 64 <= len ? ~std::uint64_t{0} : (std::uint64_t{1} << (len % 64)) - 1;
}

}  // namespace

// Finds whether the block is whole lines and, if so, where its LFs are. Only a full block
// can be: a file has one short block, its last.
bool FieldReader::index_lines() {
  static_assert(BlockMarks::kBytes == kBlockSize && kValueSlack >= 1);
  if (len_ != kBlockSize) return false;
  BlockMarks marks;
  mark_block(buf_, marks);
  if (!marks.whole_lines) return false;
  lines_ = list_bits(marks.lf, BlockMarks::kWords, line_ends_);
  return true;
}

// Marks the block's commas, CRs, LFs and NULs.
void FieldReader::index_stops() {
  const std::size_t words = (len_ + 63) / 64;
  for (std::size_t w = 0; w < words; ++w) {
    const std::uint8_t* const bytes = buf_ + w * 64;
    std::uint64_t stops = 0;
#if defined(__SSE2__)
    for (std::size_t k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')),
                                                    _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                                    _mm_cmpeq_epi8(v, _mm_setzero_si128())));
      stops |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit)))
               << (16 * k);
    }
#else
    stops = bytes_equal(bytes, ',') | bytes_equal(bytes, '\r') | bytes_equal(bytes, '\n') |
            bytes_equal(bytes, 0);
#endif
    stops_[w] = stops & valid_bits(w, len_);
  }
}

// The stop bits of from's 64-byte word, from from on; none past the block's last word.
inline std::uint64_t FieldReader::stops_from(std::size_t from) const {
  const std::size_t w = from / 64;
  return w < (len_ + 63) / 64 ? stops_[w] & (~std::uint64_t{0} << (from % 64)) : 0;
}

// Where the next field starts when the stop byte at q ends an ordinary field: after a comma,
// or after a CR LF that lies inside the block. 0 when the field is not ordinary.
inline std::size_t FieldReader::after_ordinary_end(std::size_t q) const {
  if (buf_[q] == ',') return q + 1;
  if (buf_[q] == '\r' && q + 1 < len_ && buf_[q + 1] == '\n') return q + 2;
  return 0;
}

// Position of the first comma, CR, LF or NUL at or after from in the block, or len_.
inline std::size_t FieldReader::next_stop(std::size_t from) const {
  std::size_t w = from / 64;
  std::uint64_t mask = stops_from(from);
  const std::size_t words = (len_ + 63) / 64;
  while (mask == 0) {
    if (++w >= words) return len_;
    mask = stops_[w];
  }
  const std::size_t at = w * 64 + static_cast<std::size_t>(std::countr_zero(mask));
  return at < len_ ? at : len_;
}

void FieldReader::skip_blanks() {
  while (has_byte() && buf_[pos_] == ' ') ++pos_;
}

void FieldReader::take_line_end_lf() {
  if (has_byte() && buf_[pos_] == '\n') ++pos_;
}

template <bool kKeep>
void FieldReader::collect(std::string& out, std::size_t& count, const std::uint8_t* from,
                          std::size_t n) {
  count += n;
  if (count > kMaxCollected) {
    host::signal_failure(host::FailureKind::kFieldTooLong, host::Site::kFieldReader);
  }
  if constexpr (kKeep) out.append(reinterpret_cast<const char*>(from), n);
}

template <bool kKeep>
void FieldReader::collect_quoted(std::string& out) {
  std::size_t count = 1;  // the opening quote
  if constexpr (kKeep) out.push_back('"');
  ++pos_;
  while (has_byte()) {
    const std::uint8_t* run = buf_ + pos_;
    std::size_t n = 0;
    while (pos_ + n < len_ && !kQuotedStop[run[n]]) ++n;
    if (n > 0) {
      collect<kKeep>(out, count, run, n);
      pos_ += n;
      continue;
    }
    const std::uint8_t b = buf_[pos_++];
    if (b == '"') break;
    // NUL bytes are dropped.
  }
  // After the closing quote: blanks, then one comma or one line end belongs to this field.
  skip_blanks();
  if (!has_byte()) return;
  if (buf_[pos_] == ',') {
    ++pos_;
  } else if (buf_[pos_] == '\r') {
    ++pos_;
    take_line_end_lf();
  }
}

template <bool kKeep>
void FieldReader::collect_unquoted(std::string& out) {
  std::size_t count = 0;
  bool after_lf = false;  // LFs were just dropped: a CR now is dropped too
  while (has_byte()) {
    const std::uint8_t* const start = buf_ + pos_;
    const std::uint8_t* const end = buf_ + len_;
    const std::uint8_t* p = start;
    while (p != end && !kUnquotedStop[*p]) ++p;
    pos_ = static_cast<std::size_t>(p - buf_);
    if (p != start) {
      collect<kKeep>(out, count, start, static_cast<std::size_t>(p - start));
      after_lf = false;
      if (p == end) continue;
    }
    const std::uint8_t b = buf_[pos_++];
    if (b == ',') return;
    if (b == '\n') {
      after_lf = true;
    } else if (b == '\r') {
      if (!after_lf) {
        take_line_end_lf();
        return;
      }
      after_lf = false;
    }
    // NUL bytes are dropped and leave the LF rule as it was.
  }
}

// A quoted value ends at the next double quote, or with the text.
std::string_view FieldReader::quoted_value(std::string_view after_quote) {
  return after_quote.substr(0, after_quote.find('"'));
}

template <bool kKeep>
void FieldReader::take_field(std::string& out) {
  skip_blanks();
  if (!has_byte()) host::signal_failure(host::FailureKind::kInputPastEnd, host::Site::kFieldReader);
  if (buf_[pos_] == '"') {
    collect_quoted<kKeep>(out);
  } else {
    collect_unquoted<kKeep>(out);
  }
}

// The common case, an unquoted field that ends at a comma or a CR LF inside the current block,
// is found in one scan. Anything else (a blank or quote first, NUL, LF, a line end across the
// block boundary) goes the general way from the same position. So does a field of a block of
// whole lines that is not one of its lines: it starts with an LF or ends past the block.
bool FieldReader::ordinary_field(const std::uint8_t*& begin, const std::uint8_t*& end) {
  const std::uint8_t* const p = buf_ + pos_;
  const std::uint8_t* const last = buf_ + len_;
  if (whole_lines_ || p == last || *p == ' ' || *p == '"') return false;
  const std::size_t q = next_stop(pos_);
  if (q == len_ || q - pos_ > kMaxCollected) return false;
  const std::size_t next = after_ordinary_end(q);
  if (next == 0) return false;
  pos_ = next;
  begin = p;
  end = buf_ + q;
  return true;
}

// How many of the block's lines lie ahead of pos_ as fields: none when the block is not
// whole lines, or pos_ is at its end or at an LF (a field that would start with a dropped LF).
std::size_t FieldReader::lines_from_pos() {
  if (!whole_lines_ || pos_ >= len_ || buf_[pos_] == '\n') return 0;
  if (pos_ != line_pos_) {
    // line_ is already at or before the first LF past pos_, as pos_ only moves on in a block,
    // and a field taken the general way has just passed one or two of them.
    while (line_ < lines_ && line_ends_[line_] < pos_) ++line_;
    line_pos_ = pos_;
  }
  return lines_ - line_;
}

std::string_view FieldReader::next_value_other() {
  if (lines_from_pos() > 0) {
    const std::string_view value = line_value(0);
    pass(1);
    return value;
  }
  const std::uint8_t* begin = nullptr;
  const std::uint8_t* end = nullptr;
  if (ordinary_field(begin, end)) {
    return value_of({reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)});
  }
  value_.clear();
  take_field<true>(value_);
  return value_of(value_);
}

// Skips up to count fields of a block of whole lines, one line each, and says how many.
int FieldReader::skip_lines(int count) {
  const std::size_t n = std::min(static_cast<std::size_t>(count), lines_from_pos());
  if (n > 0) pass(n);
  return static_cast<int>(n);
}

// Skips up to count ordinary fields of the current block in one tight loop, and says how many.
// The stop mask of the current 64-byte word stays in a register, with the bits before the
// position cleared as it moves on.
int FieldReader::skip_ordinary(int count) {
  if (whole_lines_) return 0;
  const std::size_t words = (len_ + 63) / 64;
  std::size_t pos = pos_;
  std::size_t w = pos / 64;
  std::uint64_t mask = stops_from(pos);
  int done = 0;
  while (done < count && pos < len_) {
    const std::uint8_t first = buf_[pos];
    if (first == ' ' || first == '"') break;
    while (mask == 0 && ++w < words) mask = stops_[w];
    if (mask == 0) break;
    const std::size_t q = w * 64 + static_cast<std::size_t>(std::countr_zero(mask));
    if (q >= len_) break;
    const std::size_t next = after_ordinary_end(q);
    if (next == 0) break;
    pos = next;
    ++done;
    if (pos / 64 == w) {
      mask &= ~std::uint64_t{0} << (pos % 64);
    } else {
      w = pos / 64;
      mask = stops_from(pos);
    }
  }
  pos_ = pos;
  return done;
}

void FieldReader::skip_fields_other(int count) {
  while (count > 0) {
    count -= skip_lines(count);
    if (count == 0) return;
    count -= skip_ordinary(count);
    if (count > 0) {
      take_field<false>(discard_);  // the general way, for one field
      --count;
    }
  }
}

}  // namespace convert
