// The Windows bad-name rule.
#include "host/win32/names.hpp"

#include "core/upper_case.hpp"

namespace host {
namespace {

constexpr std::string_view kWildOrRedirect = "*?<>|";
constexpr std::string_view kLongPathPrefix = "\\\\?\\";

bool is_drive_letter(char c) {
  const char upper = core::upper_case(c);
  return upper >= 'A' && upper <= 'Z';
}

bool is_bad_byte(std::string_view name, std::size_t at) {
  const char c = name[at];
  if (static_cast<unsigned char>(c) < 0x20) return true;
  if (kWildOrRedirect.find(c) != std::string_view::npos) return true;
  return c == ':' && !(at == 1 && is_drive_letter(name[0]));
}

}  // namespace

bool is_bad_file_name(std::string_view name) {
  // The prefix that hands the rest to the file system unparsed, with no length limit: the
  // rest is judged as a name of its own (\\?\C:\... or \\?\UNC\server\share\...).
  if (name.starts_with(kLongPathPrefix)) name.remove_prefix(kLongPathPrefix.size());
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (is_bad_byte(name, at)) return true;
  }
  return false;
}

}  // namespace host
