// Field reader: the rules of taking a field, over the block index. A field is a line of a
// block of whole lines, an ordinary field, or anything else; next_way says which, and both
// taking a field and skipping one go by it.
#include "convert/field_reader.hpp"

#include <bit>

#include "core/failure.hpp"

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
  const std::size_t words = (index_.len + kMaskBits - 1) / kMaskBits;
  std::size_t w = from / kMaskBits;
  MaskWord mask = index_.stops[w] & (~MaskWord{0} << (from % kMaskBits));
  while (mask == 0) {
    if (++w >= words) return index_.len;
    mask = index_.stops[w];
  }
  return w * kMaskBits + static_cast<std::size_t>(std::countr_zero(mask));
}

// The value as it is collected.

void ValueSink::keep(std::uint8_t b) {
  if (room_ != nullptr && size_ < room_->cap) room_->data[size_] = static_cast<char>(b);
  ++size_;
}

void ValueSink::take(const std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = bytes[i];
    switch (state_) {
      case State::kLead:
        if (kLeadingBlank.has(b)) break;
        if (b == kQuote) {
          state_ = State::kQuoted;
          break;
        }
        state_ = State::kPlain;
        [[fallthrough]];
      case State::kPlain:
        keep(b);
        if (!kTrailingBlank.has(b)) trimmed_ = size_;
        break;
      case State::kQuoted:
        if (b == kQuote) {
          state_ = State::kDone;
        } else {
          keep(b);
        }
        break;
      case State::kDone:
        break;
    }
  }
}

std::string_view ValueSink::value() {
  const std::size_t size = state_ == State::kPlain ? trimmed_ : size_;
  if (room_ == nullptr) return {};
  if (size > room_->cap) {
    room_->overflow = true;
    return {room_->data, room_->cap};
  }
  return {room_->data, size};
}

// The general way.

std::string_view FieldReader::general_value(ValueRoom& room) {
  ValueSink sink(&room);
  take_field(sink);
  return sink.value();
}

void FieldReader::skip_general() {
  ValueSink sink(nullptr);
  take_field(sink);
}

void FieldReader::skip_blanks() {
  while (has_byte() && buf_[pos_] == kBlank) ++pos_;
}

void FieldReader::take_line_end_lf() {
  if (has_byte() && buf_[pos_] == '\n') ++pos_;
}

void FieldReader::collect(ValueSink& sink, std::size_t& count, const std::uint8_t* from,
                          std::size_t n) {
  count += n;
  if (count > kMaxCollected) {
    core::signal_failure(core::FailureKind::kFieldTooLong, core::Site::kFieldReader);
  }
  sink.take(from, n);
}

void FieldReader::collect_quoted(ValueSink& sink) {
  std::size_t count = 0;
  collect(sink, count, buf_ + pos_, 1);  // the opening quote
  ++pos_;
  while (has_byte()) {
    const std::uint8_t* run = buf_ + pos_;
    std::size_t n = 0;
    while (pos_ + n < index_.len && !kQuotedStop.has(run[n])) ++n;
    if (n > 0) {
      collect(sink, count, run, n);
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

void FieldReader::collect_unquoted(ValueSink& sink) {
  std::size_t count = 0;
  bool after_lf = false;  // LFs were just dropped: a CR now is dropped too
  while (has_byte()) {
    const std::uint8_t* const start = buf_ + pos_;
    const std::uint8_t* const end = buf_ + index_.len;
    const std::uint8_t* p = start;
    while (p != end && !kUnquotedStop.has(*p)) ++p;
    pos_ = static_cast<std::size_t>(p - buf_);
    if (p != start) {
      collect(sink, count, start, static_cast<std::size_t>(p - start));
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
  const char* begin = after_quote.data();
  const char* end = begin;
  const char* const last = begin + after_quote.size();
  while (end != last && *end != '"') ++end;
  return {begin, static_cast<std::size_t>(end - begin)};
}

void FieldReader::take_field(ValueSink& sink) {
  skip_blanks();
  if (!has_byte()) core::signal_failure(core::FailureKind::kInputPastEnd, core::Site::kFieldReader);
  if (buf_[pos_] == kQuote) {
    collect_quoted(sink);
  } else {
    collect_unquoted(sink);
  }
}

}  // namespace convert
