// Field reader: the rules of taking a field, over the block index. A field is a line of a
// block of whole lines, an ordinary field, or anything else; next_way says which, and both
// taking a field and skipping one go by it.
#include "convert/field_reader.hpp"

#include <bit>

#include "host/failure.hpp"

namespace convert {
namespace {

constexpr std::uint8_t kBlank = ' ';  // skipped before a field is collected; a tab is not
constexpr std::uint8_t kQuote = '"';

}  // namespace

bool FieldReader::fill() {
  if (ended_ || index_.mark_seen) {
    ended_ = true;
    return false;
  }
  const std::size_t n = source_.read_block(buf_, kBlockSize);
  index_block(buf_, n, index_);
  pos_ = 0;
  line_ = 0;
  if (index_.len == 0) {
    ended_ = true;
    return false;
  }
  return true;
}

// An ordinary field is unquoted, starts with no blank (blanks may lead to a quote), and ends
// at a comma, or at a CR whose LF lies in the block, before any NUL or LF. Its value is then
// the bytes up to that stop.
void FieldReader::ordinary_field(Way& way) const {
  const std::uint8_t first = buf_[pos_];
  if (first == kBlank || first == kQuote) return;
  const std::size_t q = next_stop(pos_);
  if (q == index_.len) return;
  if (buf_[q] == ',') {
    way = {Way::kOrdinary, q, q + 1};
  } else if (buf_[q] == '\r' && q + 1 < index_.len && buf_[q + 1] == '\n') {
    way = {Way::kOrdinary, q, q + 2};
  }
}

// Position of the first stop byte at or after from in the block, or the block's end.
std::size_t FieldReader::next_stop(std::size_t from) const {
  const std::size_t words = (index_.len + 63) / 64;
  std::size_t w = from / 64;
  std::uint64_t mask = index_.stops[w] & (~std::uint64_t{0} << (from % 64));
  while (mask == 0) {
    if (++w >= words) return index_.len;
    mask = index_.stops[w];
  }
  return w * 64 + static_cast<std::size_t>(std::countr_zero(mask));
}

// The general way.

std::string_view FieldReader::general_value() {
  value_.clear();
  take_field<true>(value_);
  return value_of(value_);
}

void FieldReader::skip_general() {
  take_field<false>(discard_);
}

void FieldReader::skip_blanks() {
  while (has_byte() && buf_[pos_] == kBlank) ++pos_;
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
    while (pos_ + n < index_.len && !kQuotedStop.has(run[n])) ++n;
    if (n > 0) {
      collect<kKeep>(out, count, run, n);
      pos_ += n;
      continue;
    }
    const std::uint8_t b = buf_[pos_++];
    if (b == kQuote) break;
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
    const std::uint8_t* const end = buf_ + index_.len;
    const std::uint8_t* p = start;
    while (p != end && !kUnquotedStop.has(*p)) ++p;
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
  if (buf_[pos_] == kQuote) {
    collect_quoted<kKeep>(out);
  } else {
    collect_unquoted<kKeep>(out);
  }
}

}  // namespace convert
