// Record loop. The end-of-data test comes only before a record's first field, so data that
// runs out inside a record ends in the field reader's "input past end".
#include "convert/record_loop.hpp"

#include "host/failure.hpp"

namespace convert {

void compose_line(std::string& line, std::string_view level, std::string_view limit) {
  if (level.size() + kSeparator.size() + limit.size() > kMaxLine) {
    host::signal_failure(host::FailureKind::kLineTooLong, host::Site::kRecordLoop);
  }
  line.assign(level);
  line.append(kSeparator);
  line.append(limit);
}

void convert_records(FieldReader& reader, ListWriter& writer, bool batch_limits) {
  std::string field;
  std::string level;
  std::string line;
  while (!reader.at_end()) {
    // Fields 1, 3 to 5 and 7 to 18 are read and dropped.
    reader.skip_fields(kLevelField - 1);
    reader.next_field(level);
    reader.skip_fields(kLimitField - kLevelField - 1);
    reader.next_field(field);
    compose_line(line, level, batch_limits ? std::string_view(field) : kFixedLimit);
    writer.write_line(line);
    reader.skip_fields(kFieldsPerRecord - kLimitField);
  }
}

}  // namespace convert
