// Record loop. The end-of-data test comes only before a record's first field, so data that
// runs out inside a record ends in the field reader's "input past end".
#include "convert/record_loop.hpp"

#include "host/failure.hpp"

namespace convert {

static_assert(FieldReader::kValueSlack >= ListWriter::kShortPart &&
              kSeparator.size() <= ListWriter::kShortPart);

namespace {

// Writes the list line of one record: level, the separator, limit. Signals a failure, and
// writes nothing, when the line would be longer than kMaxLine.
void write_record_line(ListWriter& writer, std::string_view level, std::string_view limit) {
  if (level.size() + kSeparator.size() + limit.size() > kMaxLine) {
    host::signal_failure(host::FailureKind::kLineTooLong, host::Site::kRecordLoop);
  }
  writer.write_line({level, kSeparator, limit});
}

struct LineValues {
  std::string_view level;
  std::string_view limit;
};

// Reads fields 1 to 6 of a record field by field, for a record that is not plain lines of one
// block. Fields 1 and 3 to 5 are read and dropped; the level must outlast reading the limit.
LineValues read_first_fields(FieldReader& reader, bool batch_limits) {
  reader.skip_fields(kLevelField - 1);
  reader.take_lasting();
  reader.skip_fields(kLimitField - kLevelField - 1);
  std::string_view limit = kFixedLimit;
  if (batch_limits) {
    limit = reader.next_value();
  } else {
    reader.skip_fields(1);
  }
  return {reader.lasting_value(), limit};
}

}  // namespace

void convert_records(FieldReader& reader, ListWriter& writer, bool batch_limits) {
  while (!reader.at_end()) {
    // Most records are eighteen lines of one value each, and lie inside the current block.
    FieldReader::LineRun lines = reader.line_run();
    if (lines.size() >= kFieldsPerRecord) {
      do {
        const std::string_view level = lines.value(kLevelField - 1);
        const std::string_view limit = batch_limits ? lines.value(kLimitField - 1) : kFixedLimit;
        if (level.size() <= ListWriter::kShortPart && limit.size() <= ListWriter::kShortPart) {
          writer.write_short_line({level, kSeparator, limit});
        } else {
          write_record_line(writer, level, limit);
        }
        lines.drop(kFieldsPerRecord);
      } while (lines.size() >= kFieldsPerRecord);
      reader.pass_run(lines);
      continue;
    }
    const LineValues values = read_first_fields(reader, batch_limits);
    write_record_line(writer, values.level, values.limit);
    // Fields 7 to 18 are read and dropped, after the line is written.
    reader.skip_fields(kFieldsPerRecord - kLimitField);
  }
}

}  // namespace convert
