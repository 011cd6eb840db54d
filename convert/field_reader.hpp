// The field reader: delivers the fields of PWRD data one at a time, as the host's own
// reader splits them (commas, CR line ends, double quotes, Ctrl-Z as the end of data).
// Each block is first indexed (block_index.hpp); the rules here are plain scalar code over
// that index and the block's bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/block_index.hpp"
#include "convert/byte_classes.hpp"
#include "convert/read_slack.hpp"

namespace convert {

// Where the field reader's bytes come from, one block at a time.
class ByteSource {
 public:
  // Reads up to cap bytes into buf. Returns 0 at the physical end of the data.
  // A read error signals a failure.
  virtual std::size_t read_block(std::uint8_t* buf, std::size_t cap) = 0;

 protected:
  ~ByteSource() = default;
};

// Where the value of a field taken the general way is kept: room for cap bytes. A value
// that does not fit sets overflow; its field is still taken whole.
struct ValueRoom {
  char* data;
  std::size_t cap;
  bool overflow = false;
};

// Keeps a field's value as its collected bytes come, so no copy of the raw text is needed:
// leading blanks and tabs go; then either the bytes after a double quote up to the next one,
// or the rest without trailing blanks. It gives what value_of gives for the whole raw text.
class ValueSink {
 public:
  explicit ValueSink(ValueRoom* room) : room_(room) {}
  void take(const std::uint8_t* bytes, std::size_t n);
  // The value, once every collected byte has been taken.
  std::string_view value();

 private:
  enum class State : std::uint8_t { kLead, kQuoted, kPlain, kDone };
  void keep(std::uint8_t b);
  ValueRoom* room_;  // nullptr: the value is not kept, only the field taken
  State state_ = State::kLead;
  std::size_t size_ = 0;     // bytes of the value so far, kept or not
  std::size_t trimmed_ = 0;  // for a plain value: its size without trailing blanks
};

class FieldReader {
 public:
  static constexpr std::size_t kBlockSize = BlockIndex::kBytes;
  // Most bytes a field may collect, an opening double quote counting as one.
  static constexpr std::size_t kMaxCollected = 32766;

  explicit FieldReader(ByteSource& source) : source_(source) {}
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  // True when no byte of data remains. Consumes nothing.
  bool at_end() { return !has_byte(); }

  // Takes the next field and gives its value, which stays valid until the reader's next
  // call: a view into the block, or into room when the field had to be taken byte by byte.
  // Signals "input past end" when the data ends before a field can start, and a failure
  // when a field collects too many bytes.
  std::string_view next_value(ValueRoom& room) {
    const Way way = next_way();
    if (way.kind == Way::kGeneral) return general_value(room);
    const std::string_view raw(reinterpret_cast<const char*>(buf_ + pos_), way.end - pos_);
    pos_ = way.next;
    return value_of(raw);
  }

  // Takes the next count fields and drops them: the same rules and failures as taking them,
  // but no value is built.
  void skip_fields(int count) {
    while (count > 0) {
      const Way way = next_way();
      if (way.kind == Way::kLine) {
        // As many lines as are asked for and lie ahead, in one step.
        const std::size_t n = std::min(static_cast<std::size_t>(count), way.lines);
        pass_lines(n);
        count -= static_cast<int>(n);
        continue;
      }
      if (way.kind == Way::kOrdinary) {
        pos_ = way.next;
      } else {
        skip_general();
      }
      --count;
    }
  }

  // The lines of the current block that lie ahead as fields, one field each: a small value
  // that a caller walks through on its own (in registers), and then hands back with
  // pass_run. It is empty when the next field is not such a line.
  class LineRun {
   public:
    std::size_t size() const { return count_; }
    // The value of field k (from 0) of the run, valid until the reader's next call. It keeps
    // the read-slack promise. Inlined always, as it is taken twice for every record.
    [[gnu::always_inline]] std::string_view value(std::size_t k) const {
      const std::size_t begin = k == 0 ? first_ : ends_[k - 1] + std::size_t{1};
      const std::size_t cr = ends_[k] - std::size_t{1};
      return value_of({reinterpret_cast<const char*>(buf_ + begin), cr - begin});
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
  LineRun line_run() {
    const std::size_t count = lines_ahead();  // first, as it moves line_ on
    return {buf_, index_.lfs + line_, pos_, count};
  }
  // Takes the fields that run has dropped since line_run gave it.
  void pass_run(const LineRun& run) {
    line_ = static_cast<std::size_t>(run.ends_ - index_.lfs);
    pos_ = run.first_;
  }

  // The value in a field's collected text: leading blanks and tabs go; then either the text
  // after a double quote up to the next one, or the rest without trailing blanks. Inlined
  // always: -Os would make it a call for every value, which costs more than the rule.
  [[gnu::always_inline]] static std::string_view value_of(std::string_view raw) {
    const char* begin = raw.data();
    const char* end = begin + raw.size();
    while (begin != end && kLeadingBlank.has(*begin)) ++begin;
    if (begin != end && *begin == '"') return quoted_value({begin + 1, end});
    while (end != begin && kTrailingBlank.has(end[-1])) --end;
    return {begin, end};
  }

 private:
  // The three ways of taking a field. A line and an ordinary field are found in the index
  // alone: their collected text is the bytes from pos_ to end, and the next field starts at
  // next. For a line, lines is how many lines lie ahead, this one included.
  struct Way {
    enum Kind : std::uint8_t { kLine, kOrdinary, kGeneral } kind;
    std::size_t end = 0;
    std::size_t next = 0;
    std::size_t lines = 0;
  };
  // The way the next field goes, the ways tried in order. In a block of whole lines, a field is
  // one of its lines when its line ends in the block. In any other block, a field is ordinary
  // when the index alone shows where it ends. Anything else goes the general way, which also
  // signals the end of the data. (next_way and lines_ahead are inlined always: they run for
  // every field taken one at a time, and -Os would make each a call.)
  [[gnu::always_inline]] Way next_way() {
    Way way{Way::kGeneral};
    if (!has_byte()) return way;
    if (index_.whole_lines) {
      if (const std::size_t lines = lines_ahead(); lines > 0) {
        const std::size_t lf = index_.lfs[line_];
        way = {Way::kLine, lf - 1, lf + 1, lines};
      }
    } else {
      ordinary_field(way);
    }
    return way;
  }
  void ordinary_field(Way& way) const;

  // How many of the block's lines lie ahead of pos_ as fields, one field each, with line_
  // moved on to the first LF at or after pos_. None when the block is not whole lines, or
  // pos_ is at its end or at an LF (a field that starts with a dropped LF is not a line).
  [[gnu::always_inline]] std::size_t lines_ahead() {
    if (!index_.whole_lines || pos_ >= index_.len || buf_[pos_] == '\n') return 0;
    while (line_ < index_.lf_count && index_.lfs[line_] < pos_) ++line_;
    return index_.lf_count - line_;
  }
  void pass_lines(std::size_t n) {
    line_ += n;
    pos_ = index_.lfs[line_ - 1] + std::size_t{1};
  }
  std::size_t next_stop(std::size_t from) const;

  bool has_byte() { return pos_ < index_.len || fill(); }
  bool fill();

  // The general way: byte by byte, across blocks. Collecting either keeps the bytes in out
  // or only counts them against the limit.
  static std::string_view quoted_value(std::string_view after_quote);
  std::string_view general_value(ValueRoom& room);
  void skip_general();
  void skip_blanks();
  void take_line_end_lf();
  static void collect(ValueSink& sink, std::size_t& count, const std::uint8_t* from, std::size_t n);
  void collect_quoted(ValueSink& sink);
  void collect_unquoted(ValueSink& sink);
  void take_field(ValueSink& sink);

  ByteSource& source_;
  // Past the block: the read slack, which covers the byte after the block that indexing reads.
  std::uint8_t buf_[kBlockSize + kReadSlack] = {};
  BlockIndex index_{};
  std::size_t pos_ = 0;
  // In a block of whole lines: never past the first of its LFs at or after pos_, and that one
  // once lines_ahead has run.
  std::size_t line_ = 0;
  bool ended_ = false;
};

}  // namespace convert
