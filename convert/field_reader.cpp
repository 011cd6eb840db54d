// Field reader. Each block gets a bit mask of its commas, CRs, LFs and NULs, so an ordinary
// field is found without looking at each byte; anything unusual goes the general way, which
// scans runs of bytes with one table lookup a byte.
#include "convert/field_reader.hpp"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/failure.hpp"

namespace convert {
namespace {

constexpr std::uint8_t kEndOfData = 0x1A;

constexpr std::array<bool, 256> special_bytes(std::initializer_list<std::uint8_t> bytes) {
  std::array<bool, 256> table{};
  for (std::uint8_t b : bytes) table[b] = true;
  return table;
}

// Bytes that stop a run of collected bytes in an unquoted and in a quoted field.
constexpr auto kUnquotedStop = special_bytes({',', '\r', '\n', '\0'});
constexpr auto kQuotedStop = special_bytes({'"', '\0'});

}  // namespace

bool FieldReader::fill() {
  if (ended_ || mark_seen_) {
    ended_ = true;
    return false;
  }
  const std::size_t n = source_.read_block(buf_, kBlockSize);
  pos_ = 0;
  len_ = n;
  if (const void* mark = std::memchr(buf_, kEndOfData, n)) {
    len_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - buf_);
    mark_seen_ = true;
  }
  if (len_ == 0) {
    ended_ = true;
    return false;
  }
  index_block();
  return true;
}

void FieldReader::index_block() {
  const std::size_t words = (len_ + 63) / 64;
  for (std::size_t w = 0; w < words; ++w) {
    const std::uint8_t* const bytes = buf_ + w * 64;
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    for (std::size_t k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, cr)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, nul)));
      mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit)))
              << (16 * k);
    }
#else
    for (std::size_t k = 0; k < 64; ++k) {
      if (kUnquotedStop[bytes[k]]) mask |= std::uint64_t{1} << k;
    }
#endif
    stops_[w] = mask;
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

bool FieldReader::at_end() { return !has_byte(); }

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

void take_value(std::string& raw) {
  std::size_t begin = 0;
  while (begin < raw.size() && (raw[begin] == ' ' || raw[begin] == '\t')) ++begin;
  std::size_t end = raw.size();
  if (begin < raw.size() && raw[begin] == '"') {
    ++begin;
    const std::size_t close = raw.find('"', begin);
    if (close != std::string::npos) end = close;
  } else {
    while (end > begin && raw[end - 1] == ' ') --end;
  }
  raw.resize(end);
  if (begin > 0) raw.erase(0, begin);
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
// block boundary) goes the general way from the same position.
bool FieldReader::ordinary_field(const std::uint8_t*& begin, const std::uint8_t*& end) {
  const std::uint8_t* const p = buf_ + pos_;
  const std::uint8_t* const last = buf_ + len_;
  if (p == last || *p == ' ' || *p == '"') return false;
  const std::size_t q = next_stop(pos_);
  if (q == len_ || q - pos_ > kMaxCollected) return false;
  const std::size_t next = after_ordinary_end(q);
  if (next == 0) return false;
  pos_ = next;
  begin = p;
  end = buf_ + q;
  return true;
}

void FieldReader::next_field(std::string& value) {
  const std::uint8_t* begin = nullptr;
  const std::uint8_t* end = nullptr;
  if (ordinary_field(begin, end)) {
    value.assign(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
  } else {
    value.clear();
    take_field<true>(value);
  }
  take_value(value);
}

// Skips up to count ordinary fields of the current block in one tight loop, and says how many.
// The stop mask of the current 64-byte word stays in a register, with the bits before the
// position cleared as it moves on.
int FieldReader::skip_ordinary(int count) {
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

void FieldReader::skip_fields(int count) {
  while (count > 0) {
    count -= skip_ordinary(count);
    if (count > 0) {
      take_field<false>(discard_);  // the general way, for one field
      --count;
    }
  }
}

}  // namespace convert
