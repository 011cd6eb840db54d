// Record loop. The end-of-data test comes only before a record's first field, so data that
// runs out inside a record ends in the field reader's "input past end".
#include "convert/record_loop.hpp"

#include "host/failure.hpp"

namespace convert {

void write_record_line(ListWriter& writer, std::string_view level, std::string_view limit) {
  if (level.size() + kSeparator.size() + limit.size() > kMaxLine) {
    host::signal_failure(host::FailureKind::kLineTooLong, host::Site::kRecordLoop);
  }
  writer.write_line({level, kSeparator, limit});
}

void convert_records(FieldReader& reader, ListWriter& writer, bool batch_limits) {
  while (!reader.at_end()) {
    // Fields 1, 3 to 5 and 7 to 18 are read and dropped.
    reader.skip_fields(kLevelField - 1);
    reader.take_lasting();  // the level, which must outlast reading the limit
    reader.skip_fields(kLimitField - kLevelField - 1);
    if (batch_limits) {
      const std::string_view limit = reader.next_value();
      write_record_line(writer, reader.lasting_value(), limit);
    } else {
      reader.skip_fields(1);
      write_record_line(writer, reader.lasting_value(), kFixedLimit);
    }
    reader.skip_fields(kFieldsPerRecord - kLimitField);
  }
}

}  // namespace convert
