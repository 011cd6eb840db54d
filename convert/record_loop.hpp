// The record loop: every 18 fields make a PWRD record, and each record gives one line of the
// level-limit list: field 2, twelve blanks, then field 6 or "30".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/field_reader.hpp"
#include "convert/list_writer.hpp"

namespace convert {

inline constexpr int kFieldsPerRecord = 18;
inline constexpr int kLevelField = 2;
inline constexpr int kLimitField = 6;
// Both lie in longer texts, so that a line can copy sixteen bytes of them at once.
inline constexpr std::string_view kSeparator{"                ", 12};  // twelve blanks
inline constexpr std::string_view kFixedLimit{"30              ", 2};
inline constexpr std::size_t kMaxLine = 32767;

// Reads every record and writes its line. batch_limits: the limit field is copied; otherwise
// every line gets "30".
void convert_records(FieldReader& reader, ListWriter& writer, bool batch_limits);

}  // namespace convert
