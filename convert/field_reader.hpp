// The field reader: delivers the fields of PWRD data one at a time, as the host's own
// reader splits them (commas, CR line ends, double quotes, Ctrl-Z as the end of data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace convert {

// Where the field reader's bytes come from, one block at a time.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to cap bytes into buf. Returns 0 at the physical end of the data.
  // A read error signals a failure.
  virtual std::size_t read_block(std::uint8_t* buf, std::size_t cap) = 0;
};

class FieldReader {
 public:
  static constexpr std::size_t kBlockSize = 512;
  // Most bytes a field may collect, an opening double quote counting as one.
  static constexpr std::size_t kMaxCollected = 32766;
  // A value of a line run may be read this many bytes from its start, past its end.
  static constexpr std::size_t kValueSlack = 16;

  explicit FieldReader(ByteSource& source) : source_(source) {}

  // True when no byte of data remains. Consumes nothing.
  bool at_end() { return !has_byte(); }

  // Takes the next field and gives its value, which stays valid until the reader's next
  // call. Signals "input past end" when the data ends before a field can start, and a
  // failure when a field collects too many bytes.
  std::string_view next_value() {
    if (lines_ahead(1)) {
      const std::string_view value = line_value(0);
      pass(1);
      return value;
    }
    return next_value_other();
  }

  // The same, with the value copied into value.
  void next_field(std::string& value) { value.assign(next_value()); }

  // Takes the next field as next_value does; its value is lasting_value() until the next
  // call of this function, however much is read meanwhile. The value is left where it lies
  // in the block, and copied only when the block is about to be replaced.
  void take_lasting() {
    lasting_ = next_value();
    lasting_in_block_ = in_block(lasting_.data());
    if (!lasting_in_block_) lasting_ = lasting_copy_.assign(lasting_);
  }
  std::string_view lasting_value() const { return lasting_; }

  // Takes the next count fields and drops them: the same rules and failures as taking them,
  // but no value is built.
  void skip_fields(int count) {
    if (lines_ahead(count)) {
      pass(static_cast<std::size_t>(count));
    } else {
      skip_fields_other(count);
    }
  }

  // The lines of the current block that lie ahead as fields, one field each, and whose LFs
  // are known: a small value that a caller walks through on its own (in registers), and then
  // hands back with pass_run. It is empty when the next field is not such a line.
  class LineRun {
   public:
    std::size_t size() const { return count_; }
    // The value of field k (from 0) of the run, valid until the reader's next call: as
    // value_of gives it, but a line holds no double quote, and its CR ends the blanks.
    std::string_view value(std::size_t k) const {
      std::size_t begin = k == 0 ? first_ : ends_[k - 1] + std::size_t{1};
      std::size_t end = ends_[k] - std::size_t{1};  // the CR
      while (buf_[begin] == ' ' || buf_[begin] == '\t') ++begin;
      while (end > begin && buf_[end - 1] == ' ') --end;
      return {reinterpret_cast<const char*>(buf_ + begin), end - begin};
    }
    // Takes the first n fields of the run, n at most size().
    void drop(std::size_t n) {
      first_ = ends_[n - 1] + std::size_t{1};
      ends_ += n;
      count_ -= n;
    }

   private:
    friend class FieldReader;
    LineRun(const std::uint8_t* buf, const std::uint16_t* ends, std::size_t first,
            std::size_t count)
        : buf_(buf), ends_(ends), first_(first), count_(count) {}
    const std::uint8_t* buf_;
    const std::uint16_t* ends_;  // ends_[k]: where the LF of field k lies
    std::size_t first_;          // where field 0 starts
    std::size_t count_;
  };
  LineRun line_run() const {
    const std::size_t count = pos_ == line_pos_ ? lines_ - line_ : 0;
    return {buf_, line_ends_ + line_, pos_, count};
  }
  // Takes the fields that run has dropped since line_run gave it.
  void pass_run(const LineRun& run) {
    line_ = static_cast<std::size_t>(run.ends_ - line_ends_);
    pos_ = run.first_;
    line_pos_ = pos_;
  }

  // The value in a field's collected text: leading blanks and tabs go; then either the text
  // between double quotes, or the rest without trailing blanks.
  static std::string_view value_of(std::string_view raw) {
    std::size_t begin = 0;
    while (begin < raw.size() && (raw[begin] == ' ' || raw[begin] == '\t')) ++begin;
    if (begin < raw.size() && raw[begin] == '"') return quoted_value(raw.substr(begin + 1));
    std::size_t end = raw.size();
    while (end > begin && raw[end - 1] == ' ') --end;
    return raw.substr(begin, end - begin);
  }

 private:
  static std::string_view quoted_value(std::string_view after_quote);
  // True when the next count fields are lines of a run (above).
  bool lines_ahead(int count) const {
    return count > 0 && line_run().size() >= static_cast<std::size_t>(count);
  }
  std::string_view line_value(int k) const { return line_run().value(static_cast<std::size_t>(k)); }
  void pass(std::size_t n) {
    line_ += n;
    pos_ = line_ends_[line_ - 1] + std::size_t{1};
    line_pos_ = pos_;
  }
  std::string_view next_value_other();
  void skip_fields_other(int count);
  bool fill();
  bool in_block(const char* p) const {
    const auto* const byte = reinterpret_cast<const std::uint8_t*>(p);
    return !std::less<const std::uint8_t*>{}(byte, buf_) &&
           !std::less<const std::uint8_t*>{}(buf_ + kBlockSize, byte);
  }
  bool has_byte() { return pos_ < len_ || fill(); }
  void skip_blanks();
  void take_line_end_lf();
  // Collecting either keeps the bytes in out or only counts them against the limit.
  template <bool kKeep>
  void collect(std::string& out, std::size_t& count, const std::uint8_t* from, std::size_t n);
  template <bool kKeep>
  void collect_quoted(std::string& out);
  template <bool kKeep>
  void collect_unquoted(std::string& out);
  template <bool kKeep>
  void take_field(std::string& out);
  bool ordinary_field(const std::uint8_t*& begin, const std::uint8_t*& end);
  int skip_ordinary(int count);
  int skip_lines(int count);
  std::size_t lines_from_pos();
  bool index_lines();
  void index_stops();
  std::size_t next_stop(std::size_t from) const;
  std::uint64_t stops_from(std::size_t from) const;
  std::size_t after_ordinary_end(std::size_t q) const;

  ByteSource& source_;
  // Past the block: room for reading a line value's kValueSlack bytes, and the byte after the
  // block that marking it reads.
  std::uint8_t buf_[kBlockSize + kValueSlack] = {};
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  // Bit i of stops_[i / 64] is set when byte i of the block is a comma, CR, LF or NUL, so
  // the common field is found without looking at each of its bytes.
  // They are marked only in blocks that are not whole lines (below).
  std::uint64_t stops_[kBlockSize / 64] = {};
  // A block of whole lines is a full block with no comma, quote, NUL or end-of-data mark, in
  // which every CR is followed by an LF and every LF led by a CR (the block's first and last
  // byte aside), so each of its lines is one field. Such a block gets the positions of its
  // LFs, in order (lines_ of them; none for any other block), and line_ is the first of them
  // at or after pos_ whenever pos_ is line_pos_, and never past that one otherwise. A field
  // that starts at an LF is never one of these lines.
  static constexpr std::size_t kNoPos = ~std::size_t{0};
  bool whole_lines_ = false;
  std::uint16_t line_ends_[kBlockSize + 16] = {};  // room for writing sixteen at a time
  std::size_t lines_ = 0;
  std::size_t line_ = 0;
  std::size_t line_pos_ = 0;
  bool mark_seen_ = false;  // this block holds the end-of-data mark; nothing after it counts
  bool ended_ = false;
  std::string discard_;  // stands in for the value of a skipped field; never written
  std::string value_;    // the value taken the general way
  std::string_view lasting_;
  bool lasting_in_block_ = false;
  std::string lasting_copy_;
};

}  // namespace convert
