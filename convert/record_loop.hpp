// The record loop: every 18 fields make a PWRD record, and each record gives one line of the
// level-limit list: field 2, twelve blanks, then field 6 or "30".
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "convert/field_reader.hpp"
#include "convert/list_writer.hpp"
#include "convert/read_slack.hpp"

namespace convert {

inline constexpr std::size_t kFieldsPerRecord = 18;
inline constexpr std::size_t kLevelField = 2;
inline constexpr std::size_t kLimitField = 6;
inline constexpr std::size_t kMaxLine = 32767;

// A fixed text kept in kReadSlack bytes, so that it keeps the read-slack promise.
struct SlackText {
  std::array<char, kReadSlack> bytes;
  std::size_t size;
  constexpr std::string_view view() const { return {bytes.data(), size}; }
};
// Never defined: calling it makes a constant evaluation fail, which is how slack_text refuses
// a text that does not fit.
void fixed_text_longer_than_read_slack();
consteval SlackText slack_text(std::string_view text) {
  if (text.size() > kReadSlack) fixed_text_longer_than_read_slack();
  SlackText t{{}, text.size()};
  for (std::size_t i = 0; i < text.size(); ++i) t.bytes[i] = text[i];
  return t;
}
inline constexpr SlackText kSeparator = slack_text("            ");  // twelve blanks
inline constexpr SlackText kFixedLimit = slack_text("30");

// Reads every record and writes its line. batch_limits: the limit field is copied; otherwise
// every line gets "30".
void convert_records(FieldReader& reader, ListWriter& writer, bool batch_limits);

}  // namespace convert
