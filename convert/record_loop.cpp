// Record loop. The end-of-data test comes only before a record's first field, so data that
// runs out inside a record ends in the field reader's "input past end".
#include "convert/record_loop.hpp"

#include <string>

#include "host/failure.hpp"

namespace convert {
namespace {

static_assert(kSeparator.size == 12);

// Writes the list line of one record: the level, the separator, then the limit. Signals a
// failure, and writes nothing, when the line would be longer than kMaxLine. slack is given
// when level and limit keep the read-slack promise.
template <typename... Slack>
void write_record_line(ListWriter& writer, std::string_view level, std::string_view limit,
                       Slack... slack) {
  if (level.size() + kSeparator.size + limit.size() > kMaxLine) {
    host::signal_failure(host::FailureKind::kLineTooLong, host::Site::kRecordLoop);
  }
  writer.write_line({level, kSeparator.view(), limit}, slack...);
}

// Writes the lines of the records that lie whole in the run, taking them from it.
void write_run_records(FieldReader::LineRun& lines, ListWriter& writer, bool batch_limits) {
  while (lines.size() >= kFieldsPerRecord) {
    const std::string_view level = lines.value(kLevelField - 1);
    const std::string_view limit = batch_limits ? lines.value(kLimitField - 1) : kFixedLimit.view();
    write_record_line(writer, level, limit, WithReadSlack{});
    lines.drop(kFieldsPerRecord);
  }
}

// Reads one record field by field, and writes its line once field 6 is read. Fields 1, 3 to 5
// and 7 to 18 are read and dropped. The level is kept in a string, as reading on may replace
// the block it lies in.
void read_record(FieldReader& reader, ListWriter& writer, bool batch_limits, std::string& level) {
  reader.skip_fields(kLevelField - 1);
  level.assign(reader.next_value());
  reader.skip_fields(kLimitField - kLevelField - 1);
  std::string_view limit = kFixedLimit.view();
  if (batch_limits) {
    limit = reader.next_value();
  } else {
    reader.skip_fields(1);
  }
  write_record_line(writer, level, limit);
  reader.skip_fields(kFieldsPerRecord - kLimitField);
}

}  // namespace

void convert_records(FieldReader& reader, ListWriter& writer, bool batch_limits) {
  std::string level;
  while (!reader.at_end()) {
    // Most records are eighteen lines of one value each, and lie inside the current block.
    FieldReader::LineRun lines = reader.line_run();
    if (lines.size() >= kFieldsPerRecord) {
      write_run_records(lines, writer, batch_limits);
      reader.pass_run(lines);
    } else {
      read_record(reader, writer, batch_limits, level);
    }
  }
}

}  // namespace convert
