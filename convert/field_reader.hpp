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

// The value rule, the one statement of it: the value of a field's collected text drops its
// leading blanks and tabs; then it is either the text after a double quote up to the next one
// (or the text's end), or the rest without trailing blanks (tabs stay). The rule is fed the
// text in pieces, as they are collected; each piece gives back the part of it that belongs
// to the value so far, and size() is the value's size once the whole text has been fed.
// (Inlined always, as value_of runs it for every value and the general path for every piece.
// Measured against its parts as calls: on DOS (DOSBox, simple core, the 2 MB PWRD of
// bench/dos.sh, profile samples of the whole run) 2,595 against 2,914; on x86-64 (callgrind,
// 8 MiB of quoted fields taken one by one) 237.7 million instructions against 281.8 million.
// The other figures in the reader and the record loop are of the same DOS run, each against
// that one function as a call, the rest as it is; on x86-64 -O2 inlines them by itself.)
class ValueRule {
 public:
  // Bytes [begin, end) of a piece: they follow the value's earlier parts. Trailing blanks are
  // among them, as a later piece may follow them with more of the value. size: the value's
  // size if the text ends with this piece.
  struct Part {
    std::size_t begin;
    std::size_t end;
    std::size_t size;
  };

  [[gnu::always_inline]] Part feed(const char* piece, std::size_t n) {
    switch (state_) {
      case State::kLead: {
        std::size_t i = 0;
        while (i != n && kLeadingBlank.has(piece[i])) ++i;
        if (i == n) return {n, n, 0};
        if (kQuote == static_cast<std::uint8_t>(piece[i])) {
          state_ = State::kQuoted;
          return quoted(piece, i + 1, n);
        }
        state_ = State::kPlain;
        return plain(piece, i, n);
      }
      case State::kQuoted:
        return quoted(piece, 0, n);
      case State::kPlain:
        return plain(piece, 0, n);
      case State::kClosed:
        break;
    }
    return {n, n, kept_};
  }
  // The value's size, once every piece has been fed.
  std::size_t size() const { return state_ == State::kPlain ? trimmed_ : kept_; }

 private:
  enum class State : std::uint8_t { kLead, kQuoted, kPlain, kClosed };
  // The text after an opening quote, from begin: up to the closing quote.
  [[gnu::always_inline]] Part quoted(const char* piece, std::size_t begin, std::size_t n) {
    std::size_t end = begin;
    while (end != n && kQuote != static_cast<std::uint8_t>(piece[end])) ++end;
    if (end != n) state_ = State::kClosed;
    kept_ += end - begin;
    return {begin, end, kept_};
  }
  // A plain value's bytes, from begin: all of them, its size without trailing blanks.
  [[gnu::always_inline]] Part plain(const char* piece, std::size_t begin, std::size_t n) {
    std::size_t last = n;
    while (last != begin && kTrailingBlank.has(piece[last - 1])) --last;
    if (last != begin) trimmed_ = kept_ + (last - begin);
    kept_ += n - begin;
    return {begin, n, trimmed_};
  }
  State state_ = State::kLead;
  std::size_t kept_ = 0;     // bytes of the parts so far
  std::size_t trimmed_ = 0;  // for a plain value: the parts' size without trailing blanks
};

// The value in a whole collected text, by the one rule: a view into the text. (Inlined always:
// 2,595 samples against 2,772 as a call.)
[[gnu::always_inline]] inline std::string_view value_of(std::string_view raw) {
  ValueRule rule;
  const ValueRule::Part part = rule.feed(raw.data(), raw.size());
  return {raw.data() + part.begin, part.size};
}

// Where the value of a field taken by the general path is kept: room for cap bytes.
struct ValueRoom {
  char* data;
  std::size_t cap;
};

// A field's value, valid until the reader's next call. size is always the value's own. Its
// bytes are at data: a view into the block, or the room given, when the field had to be taken
// byte by byte. A value of that kind that is longer than its room is not kept, and data is
// null: a caller that gives a room as large as any value it can use knows by the size alone
// that it cannot use this one.
struct FieldValue {
  const char* data;
  std::size_t size;
  std::string_view view() const { return {data, size}; }
};

class FieldReader {
 public:
  static constexpr std::size_t kBlockSize = BlockIndex::kBytes;
  // Most bytes a field may collect, an opening double quote counting as one.
  static constexpr std::size_t kMaxCollected = 32766;

  explicit FieldReader(ByteSource& source) : source_(source) {}
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  // The end-of-data test: reads and indexes the next block when the current one is used up,
  // and gives whether a byte of data is at hand. Consumes no byte; once it gives false, it
  // always does. (Inlined always, with lines_ahead and pass, which every field's step takes
  // too: 2,595 samples against 2,658 with the three as calls.)
  [[gnu::always_inline]] bool load_data() { return pos_ < index_.len || fill(); }

  // Takes the next field and gives its value. Signals "input past end" when the data ends
  // before a field can start, and a failure when a field collects too many bytes.
  FieldValue next_value(ValueRoom room) {
    const Step step = next_step();
    if (step.kind == Step::kGeneral) return general_value(room);
    const std::string_view value =
        value_of({reinterpret_cast<const char*>(buf_ + pos_), step.end - pos_});
    pass(step, 1);
    return {value.data(), value.size()};
  }

  // Takes the next count fields and drops them: the same rules and failures as taking them,
  // but no value is built.
  void skip_fields(std::size_t count) {
    while (count > 0) {
      const Step step = next_step();
      if (step.kind == Step::kGeneral) {
        collect_field(nullptr);
        --count;
        continue;
      }
      // As many lines as are asked for and lie ahead, in one step.
      const std::size_t n = step.kind == Step::kLine ? std::min(count, step.lines) : 1;
      pass(step, n);
      count -= n;
    }
  }

  // How many of the fields ahead are lines of the current block, one field each: none when
  // the block is not whole lines, or the next field starts at its end or at an LF (a field
  // that starts with a dropped LF is not a line). Taking them reads no block. (Inlined
  // always: see load_data.)
  [[gnu::always_inline]] std::size_t lines_ahead() const {
    if (!index_.whole_lines || pos_ >= index_.len || buf_[pos_] == kLf) return 0;
    return index_.lf_count - line_;
  }
  // The lines ahead, a view of the block that reads and takes nothing: the value of each by
  // its place, valid until the reader's next call.
  class Lines {
   public:
    std::size_t size() const { return count_; }
    // The value of line k (from 0), k below size(): a view into the block, which keeps the
    // read-slack promise. (Inlined always, as it runs twice a record: 2,595 samples against
    // 2,781 as a call; bench/dos.sh's tool/floor 1.59 to 1.62 against 1.69 to 1.81.)
    [[gnu::always_inline]] std::string_view value(std::size_t k) const {
      const std::size_t begin = k == 0 ? first_ : ends_[k - 1] + std::size_t{1};
      const std::size_t cr = ends_[k] - std::size_t{1};
      return value_of({reinterpret_cast<const char*>(buf_ + begin), cr - begin});
    }

   private:
    friend class FieldReader;
    Lines(const std::uint8_t* buf, const std::uint16_t* ends, std::size_t first, std::size_t count)
        : buf_(buf), ends_(ends), first_(first), count_(count) {}
    const std::uint8_t* buf_;
    const std::uint16_t* ends_;  // ends_[k]: where the LF of line k lies
    std::size_t first_;          // where line 0 starts
    std::size_t count_;

   public:
    // The lines after the first n, n from 1 to size().
    Lines after(std::size_t n) const {
      return {buf_, ends_ + n, ends_[n - 1] + std::size_t{1}, count_ - n};
    }
  };
  Lines lines() const { return {buf_, index_.lfs + line_, pos_, lines_ahead()}; }

 private:
  // How the next field is taken. A line of a block of whole lines and an ordinary field are
  // found in the index alone: their collected text is the bytes from pos_ to end, and the next
  // field starts at next. For a line, lines is how many lines lie ahead, this one included.
  // Anything else is taken by the general path.
  struct Step {
    enum Kind : std::uint8_t { kLine, kOrdinary, kGeneral } kind;
    std::size_t end = 0;
    std::size_t next = 0;
    std::size_t lines = 0;
  };
  // The steps tried in order. In a block of whole lines, a field is one of its lines when its
  // line ends in the block. In any other block, a field is ordinary when the index alone shows
  // where it ends. Anything else goes by the general path, which also signals the end of the data.
  // (Inlined always, as it runs for every field taken one at a time: 2,595 samples against
  // 2,630 as a call.)
  [[gnu::always_inline]] Step next_step() {
    if (!load_data()) return {Step::kGeneral};
    if (!index_.whole_lines) return ordinary_step();
    if (const std::size_t ahead = lines_ahead(); ahead > 0) {
      const std::size_t lf = index_.lfs[line_];
      return {Step::kLine, lf - 1, lf + 1, ahead};
    }
    return {Step::kGeneral};
  }
  Step ordinary_step() const;
  // Takes n fields by step: n lines of a line step, or its one ordinary field. (Inlined
  // always: see load_data.)
  [[gnu::always_inline]] void pass(const Step& step, std::size_t n) {
    if (step.kind == Step::kLine) {
      line_ += n;
      pos_ = index_.lfs[line_ - 1] + std::size_t{1};
    } else {
      pos_ = step.next;
    }
  }
  std::size_t next_stop(std::size_t from) const;
  bool fill();

  // The general path: byte by byte, across blocks. Collecting either keeps the value in a
  // room, or (keep null) only counts the bytes against the limit.
  struct Keeper;
  FieldValue general_value(ValueRoom room);
  void collect_field(Keeper* keep);
  void skip_blanks();
  void pass_line_end_lf();
  void collect_quoted(Keeper* keep);
  void collect_unquoted(Keeper* keep);
  void collect(Keeper* keep, std::size_t& count, const std::uint8_t* from, std::size_t n);
  void find_line();

  ByteSource& source_;
  // Past the block: the read slack, which covers the byte after the block that indexing reads.
  std::uint8_t buf_[kBlockSize + kReadSlack] = {};
  BlockIndex index_{};
  std::size_t pos_ = 0;
  // In a block of whole lines: the first of its LFs at or after pos_ (lf_count when none is).
  std::size_t line_ = 0;
  bool ended_ = false;
};

}  // namespace convert
