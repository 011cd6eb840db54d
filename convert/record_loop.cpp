// Record loop. The end-of-data test comes only before a record's first field, so data that
// runs out inside a record ends in the field reader's "input past end".
#include "convert/record_loop.hpp"

#include <cstring>

#include "core/failure.hpp"

namespace convert {
namespace {

static_assert(kSeparator.size == 12);

// The one line a record composes: the level is kept at its start, and a limit that has to be
// taken byte by byte is kept after the level, where the separator's room is left. The level
// must be kept, as reading on may replace the block it lies in. A short value kept here keeps
// the read-slack promise: the line has room for far more than kReadSlack bytes past it.
char g_line[kMaxLine];
static_assert(kMaxLine >= 2 * kReadSlack, "a short level and a short limit after it");

struct Level {
  std::size_t size = 0;
  bool too_long = false;
  std::string_view view() const { return {g_line, size}; }
};

// Writes the list line of one record: the level, the separator, then the limit, which keep
// the read-slack promise. Signals a failure, and writes nothing, when the line would be longer
// than kMaxLine. Inlined always, as it runs for every record.
[[gnu::always_inline]] inline void write_record_line(ListWriter& writer, std::string_view level,
                                                     std::string_view limit) {
  if (level.size() + kSeparator.size + limit.size() > kMaxLine) {
    core::signal_failure(core::FailureKind::kLineTooLong, core::Site::kRecordLoop);
  }
  writer.write_line(WithReadSlack{}, level, kSeparator.view(), limit);
}

// Writes the line of the record whose first kLimitField fields, at least, start the run.
void write_run_line(const FieldReader::LineRun& lines, ListWriter& writer, bool batch_limits) {
  const std::string_view level = lines.value(kLevelField - 1);
  const std::string_view limit = batch_limits ? lines.value(kLimitField - 1) : kFixedLimit.view();
  write_record_line(writer, level, limit);
}

// Writes the lines of the records whose line's fields lie in the run, taking from it each
// record that lies whole in it. A last record that runs on past the run, with its line's fields
// in it, is taken as far as the run goes: gives how many of its fields were taken, else 0.
int write_run_records(FieldReader::LineRun& lines, ListWriter& writer, bool batch_limits) {
  while (lines.size() >= kLimitField) {
    write_run_line(lines, writer, batch_limits);
    if (lines.size() < kFieldsPerRecord) {
      const int taken = static_cast<int>(lines.size());
      lines.drop(lines.size());
      return taken;
    }
    lines.drop(kFieldsPerRecord);
  }
  return 0;
}

// Keeps the level of a record at the start of the line.
Level keep_level(FieldReader& reader) {
  ValueRoom room{g_line, kMaxLine - kSeparator.size};
  const std::string_view value = reader.next_value(room);
  Level level;
  level.too_long = room.overflow;
  level.size = value.size();
  // A value in the block is moved to the line; one taken byte by byte is there already.
  if (value.data() != g_line) std::memmove(g_line, value.data(), value.size());
  return level;
}

// Reads one record field by field, and writes its line once field 6 is read. Fields 1, 3 to 5
// and 7 to 18 are read and dropped.
void read_record(FieldReader& reader, ListWriter& writer, bool batch_limits) {
  reader.skip_fields(kLevelField - 1);
  const Level level = keep_level(reader);
  reader.skip_fields(kLimitField - kLevelField - 1);
  std::string_view limit = kFixedLimit.view();
  bool too_long = level.too_long;
  if (batch_limits) {
    ValueRoom room{g_line + level.size, kMaxLine - kSeparator.size - level.size};
    limit = reader.next_value(room);
    too_long = too_long || room.overflow;
  } else {
    reader.skip_fields(1);
  }
  if (too_long) core::signal_failure(core::FailureKind::kLineTooLong, core::Site::kRecordLoop);
  // The level is in the line, and the limit in the block, in the line or a fixed text.
  write_record_line(writer, level.view(), limit);
  reader.skip_fields(kFieldsPerRecord - kLimitField);
}

}  // namespace

void convert_records(FieldReader& reader, ListWriter& writer, bool batch_limits) {
  while (!reader.at_end()) {
    // Most records are eighteen lines of one value each, and lie inside the current block.
    FieldReader::LineRun lines = reader.line_run();
    if (lines.size() >= kLimitField) {
      const int taken = write_run_records(lines, writer, batch_limits);
      reader.pass_run(lines);
      // A record that runs on into the next block, its line written: the rest of it is read
      // field by field.
      if (taken > 0) reader.skip_fields(kFieldsPerRecord - taken);
    } else {
      read_record(reader, writer, batch_limits);
    }
  }
}

}  // namespace convert
