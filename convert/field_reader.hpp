// The field reader: delivers the fields of PWRD data one at a time, as the host's own
// reader splits them (commas, CR line ends, double quotes, Ctrl-Z as the end of data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

  explicit FieldReader(ByteSource& source) : source_(source) {}

  // True when no byte of data remains. Consumes nothing.
  bool at_end();

  // Takes the next field and leaves its value in value. Signals "input past end" when the
  // data ends before a field can start, and a failure when a field collects too many bytes.
  void next_field(std::string& value);

  // Takes the next count fields and drops them: the same rules and failures as taking them,
  // but no value is built.
  void skip_fields(int count);

 private:
  bool fill();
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
  void index_block();
  std::size_t next_stop(std::size_t from) const;
  std::uint64_t stops_from(std::size_t from) const;
  std::size_t after_ordinary_end(std::size_t q) const;

  ByteSource& source_;
  std::uint8_t buf_[kBlockSize] = {};
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  // Bit i of stops_[i / 64] is set when byte i of the block is a comma, CR, LF or NUL, so
  // the common field is found without looking at each of its bytes.
  std::uint64_t stops_[kBlockSize / 64] = {};
  bool mark_seen_ = false;  // this block holds the end-of-data mark; nothing after it counts
  bool ended_ = false;
  std::string discard_;  // stands in for the value of a skipped field; never written
};

// Takes the value out of a field's collected text, in place: leading blanks and tabs go;
// then either the text between double quotes, or the rest without trailing blanks.
void take_value(std::string& raw);

}  // namespace convert
