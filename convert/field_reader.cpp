// Field reader. Bytes are scanned in runs within the current block, so the per-byte work
// is one table lookup; only commas, CR, LF, NUL and double quotes stop a run.
#include "convert/field_reader.hpp"

#include <array>
#include <cstring>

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
  return true;
}

bool FieldReader::at_end() { return !has_byte(); }

void FieldReader::skip_blanks() {
  while (has_byte() && buf_[pos_] == ' ') ++pos_;
}

void FieldReader::take_line_end_lf() {
  if (has_byte() && buf_[pos_] == '\n') ++pos_;
}

void FieldReader::collect(std::string& out, const std::uint8_t* from, std::size_t n) {
  if (out.size() + n > kMaxCollected) {
    host::signal_failure(host::FailureKind::kFieldTooLong, host::Site::kFieldReader);
  }
  out.append(reinterpret_cast<const char*>(from), n);
}

void FieldReader::collect_quoted(std::string& out) {
  out.push_back('"');
  ++pos_;
  while (has_byte()) {
    const std::uint8_t* run = buf_ + pos_;
    std::size_t n = 0;
    while (pos_ + n < len_ && !kQuotedStop[run[n]]) ++n;
    if (n > 0) {
      collect(out, run, n);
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

void FieldReader::collect_unquoted(std::string& out) {
  bool after_lf = false;  // LFs were just dropped: a CR now is dropped too
  while (has_byte()) {
    const std::uint8_t* run = buf_ + pos_;
    std::size_t n = 0;
    while (pos_ + n < len_ && !kUnquotedStop[run[n]]) ++n;
    if (n > 0) {
      collect(out, run, n);
      pos_ += n;
      after_lf = false;
      continue;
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
  raw.erase(0, begin);
}

void FieldReader::next_field(std::string& value) {
  value.clear();
  skip_blanks();
  if (!has_byte()) host::signal_failure(host::FailureKind::kInputPastEnd, host::Site::kFieldReader);
  if (buf_[pos_] == '"') {
    collect_quoted(value);
  } else {
    collect_unquoted(value);
  }
  take_value(value);
}

}  // namespace convert
