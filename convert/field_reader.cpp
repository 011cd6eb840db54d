// Field reader: the rules of taking a field, over the block index. A field is a line of a
// block of whole lines, an ordinary field, or anything else; next_step says which, and both
// taking a field and skipping one go by it.
#include "convert/field_reader.hpp"

#include <bit>
#include <cstring>

#include "core/failure.hpp"

namespace convert {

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
// at a comma, or at a CR whose LF lies in the block, before any NUL or LF. Its collected text
// is then the bytes up to that stop.
FieldReader::Step FieldReader::ordinary_step() const {
  const std::uint8_t first = buf_[pos_];
  if (first == kBlank || first == kQuote) return {Step::kGeneral};
  const std::size_t q = next_stop(pos_);
  if (q == index_.len) return {Step::kGeneral};
  if (buf_[q] == kComma) return {Step::kOrdinary, q, q + 1};
  if (buf_[q] == kCr && q + 1 < index_.len && buf_[q + 1] == kLf) {
    return {Step::kOrdinary, q, q + 2};
  }
  return {Step::kGeneral};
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

// The general path.

// The value of a field taken by the general path, as its bytes are collected: the value rule
// says which of them are the value's, and they are kept in the room as far as it goes.
struct FieldReader::Keeper {
  ValueRoom room;
  ValueRule rule{};
  std::size_t kept = 0;  // bytes of the value's parts so far, kept or not

  void add(const std::uint8_t* bytes, std::size_t n) {
    const char* const piece = reinterpret_cast<const char*>(bytes);
    const ValueRule::Part part = rule.feed(piece, n);
    const std::size_t size = part.end - part.begin;
    if (kept < room.cap) {
      const std::size_t fits = std::min(size, room.cap - kept);
      std::memcpy(room.data + kept, piece + part.begin, fits);
    }
    kept += size;
  }
  FieldValue value() const {
    const std::size_t size = rule.size();
    return {size <= room.cap ? room.data : nullptr, size};
  }
};

FieldValue FieldReader::general_value(ValueRoom room) {
  Keeper keep{room};
  collect_field(&keep);
  return keep.value();
}

void FieldReader::skip_blanks() {
  while (load_data() && buf_[pos_] == kBlank) ++pos_;
}

void FieldReader::pass_line_end_lf() {
  if (load_data() && buf_[pos_] == kLf) ++pos_;
}

// Counts n collected bytes against the limit, and gives them to the keeper, if any.
void FieldReader::collect(Keeper* keep, std::size_t& count, const std::uint8_t* from,
                          std::size_t n) {
  count += n;
  if (count > kMaxCollected) {
    core::signal_failure(core::FailureKind::kFieldTooLong, core::Site::kFieldReader);
  }
  if (keep != nullptr) keep->add(from, n);
}

void FieldReader::collect_quoted(Keeper* keep) {
  std::size_t count = 0;
  collect(keep, count, buf_ + pos_, 1);  // the opening quote
  ++pos_;
  while (load_data()) {
    const std::uint8_t* run = buf_ + pos_;
    std::size_t n = 0;
    while (pos_ + n < index_.len && !kQuotedStop.has(run[n])) ++n;
    if (n > 0) {
      collect(keep, count, run, n);
      pos_ += n;
      continue;
    }
    const std::uint8_t b = buf_[pos_++];
    if (b == kQuote) break;
    // NUL bytes are dropped.
  }
  // After the closing quote: blanks, then one comma or one line end belongs to this field.
  skip_blanks();
  if (!load_data()) return;
  if (buf_[pos_] == kComma) {
    ++pos_;
  } else if (buf_[pos_] == kCr) {
    ++pos_;
    pass_line_end_lf();
  }
}

void FieldReader::collect_unquoted(Keeper* keep) {
  std::size_t count = 0;
  bool after_lf = false;  // LFs were just dropped: a CR now is dropped too
  while (load_data()) {
    const std::uint8_t* const start = buf_ + pos_;
    const std::uint8_t* const end = buf_ + index_.len;
    const std::uint8_t* p = start;
    while (p != end && !kUnquotedStop.has(*p)) ++p;
    pos_ = static_cast<std::size_t>(p - buf_);
    if (p != start) {
      collect(keep, count, start, static_cast<std::size_t>(p - start));
      after_lf = false;
      if (p == end) continue;
    }
    const std::uint8_t b = buf_[pos_++];
    if (b == kComma) return;
    if (b == kLf) {
      after_lf = true;
    } else if (b == kCr) {
      if (!after_lf) {
        pass_line_end_lf();
        return;
      }
      after_lf = false;
    }
    // NUL bytes are dropped and leave the LF rule as it was.
  }
}

// In a block of whole lines, moves line_ on to the first LF at or after pos_, which the
// general path may have passed.
void FieldReader::find_line() {
  if (!index_.whole_lines) return;
  while (line_ < index_.lf_count && index_.lfs[line_] < pos_) ++line_;
}

void FieldReader::collect_field(Keeper* keep) {
  skip_blanks();
  if (!load_data())
    core::signal_failure(core::FailureKind::kInputPastEnd, core::Site::kFieldReader);
  if (buf_[pos_] == kQuote) {
    collect_quoted(keep);
  } else {
    collect_unquoted(keep);
  }
  find_line();
}

}  // namespace convert
