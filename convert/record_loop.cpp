// Record loop: the record rule, stated once. The end-of-data test comes only before a
// record's first field, so data that runs out inside a record ends in the field reader's
// "input past end".
#include "convert/record_loop.hpp"

#include <cstring>

#include "core/failure.hpp"

namespace convert {
namespace {

static_assert(kSeparator.size == 12);
static_assert(kLevelField < kLimitField && kLimitField <= kFieldsPerRecord);

// The one line a record composes: a level taken byte by byte, or one that has to be kept
// while the reader reads on, is kept at its start, and a limit taken byte by byte after the
// level, where the separator's room is left. A short value kept here keeps the read-slack
// promise: the line has room for far more than kReadSlack bytes past it.
char g_line[kMaxLine];
static_assert(kMaxLine >= 2 * kReadSlack, "a short level and a short limit after it");

// The most bytes a level may have: a line of it, the separator and an empty limit.
constexpr std::size_t kLevelRoom = kMaxLine - kSeparator.size;

// Writes the list line of one record: the level, the separator, then the limit, which keep
// the read-slack promise. The line-length limit, the one check of it: a line longer than
// kMaxLine signals a failure and writes nothing. A value that did not fit its room is longer
// than the line has room for, so this check is the one it meets. (Inlined always, as it runs
// for every record: on DOS 2,595 profile samples against 2,645 as a call, as measured in
// field_reader.hpp.)
[[gnu::always_inline]] inline void write_record_line(ListWriter& writer, FieldValue level,
                                                     FieldValue limit) {
  if (level.size + kSeparator.size + limit.size > kMaxLine) {
    core::signal_failure(core::FailureKind::kLineTooLong, core::Site::kRecordLoop);
  }
  writer.write_line(WithReadSlack{}, level.view(), kSeparator.view(), limit.view());
}

// The fields of a record as the reader takes them, one by one.
struct FieldByField {
  FieldReader& reader;
  void skip(std::size_t n) { reader.skip_fields(n); }
  FieldValue value(ValueRoom room) { return reader.next_value(room); }
  // Whether the next n fields can be taken without reading a block.
  bool in_block(std::size_t n) const { return reader.lines_ahead() >= n; }
};

// The fields of a record that starts at the first of the lines ahead, and whose first
// kLimitField fields, at least, are among them: their values are read where they lie, and
// the reader takes the records afterwards.
struct LinesAhead {
  const FieldReader::Lines& lines;
  std::size_t place = 0;
  void skip(std::size_t n) { place += n; }
  // Inlined always, with Lines::value: -Os makes a call of one or the other.
  [[gnu::always_inline]] FieldValue value(ValueRoom) {
    const std::string_view line = lines.value(place++);
    return {line.data(), line.size()};
  }
  bool in_block(std::size_t) const { return true; }
};

// The record rule, the one statement of it: reads one record's fields, and writes its line
// once its limit field is read. Fields 1, 3 to 5 and 7 to 18 are read and dropped. (Left to
// the compiler: each use is its one instance, and forcing it inline made no change on DOS and
// ran 1.1 million more instructions on x86-64, 20 MiB PWRD: 84.1 million against 82.95.)
template <class Fields>
void read_record(Fields fields, ListWriter& writer, bool batch_limits) {
  fields.skip(kLevelField - 1);
  FieldValue level = fields.value({g_line, kLevelRoom});
  // A level in the block must be kept while the reader reads on to the limit, unless the
  // fields up to it can be taken without reading a block.
  if (level.data != nullptr && level.data != g_line &&
      !fields.in_block(kLimitField - kLevelField)) {
    std::memmove(g_line, level.data, level.size);
    level.data = g_line;
  }
  fields.skip(kLimitField - kLevelField - 1);
  FieldValue limit{kFixedLimit.view().data(), kFixedLimit.size};
  if (batch_limits) {
    const std::size_t used = level.size < kLevelRoom ? level.size : kLevelRoom;
    limit = fields.value({g_line + used, kLevelRoom - used});
  } else {
    fields.skip(1);
  }
  write_record_line(writer, level, limit);
  fields.skip(kFieldsPerRecord - kLimitField);
}

// A record that does not start with kLimitField lines of the block, one in seven of an
// ordinary file: the rule out of line, where its size costs no speed.
[[gnu::noinline]] void read_record_field_by_field(FieldReader& reader, ListWriter& writer,
                                                  bool batch_limits) {
  read_record(FieldByField{reader}, writer, batch_limits);
}

}  // namespace

void convert_records(FieldReader& reader, ListWriter& writer, bool batch_limits) {
  while (reader.load_data()) {
    // Most records are eighteen lines of one value each, and lie inside the current block: they
    // are read from a view of its lines, which the loop keeps in registers, and the reader
    // takes them all in one step. The last of them may run on past the block, its line's
    // fields in it; the reader takes the rest of it field by field. Measured against every
    // record read field by field: on DOS (DOSBox, simple core, 100,000 cycles, 2 MB PWRD)
    // tool/floor 1.6 against 2.4; on x86-64, 82 M instructions against 122 M on a 20 MiB PWRD.
    FieldReader::Lines lines = reader.lines();
    if (lines.size() >= kLimitField) {
      std::size_t records = 0;
      for (;;) {
        read_record(LinesAhead{lines}, writer, batch_limits);
        ++records;
        if (lines.size() < kFieldsPerRecord + kLimitField) break;
        lines = lines.after(kFieldsPerRecord);
      }
      reader.skip_fields(records * kFieldsPerRecord);
    } else {
      read_record_field_by_field(reader, writer, batch_limits);
    }
  }
}

}  // namespace convert
