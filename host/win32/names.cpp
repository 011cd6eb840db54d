// The Windows bad-name rule.
#include "host/win32/names.hpp"

#include "core/upper_case.hpp"

namespace host {
namespace {

constexpr std::string_view kWildOrRedirect = "*?<>|";
// The prefix that says what follows is a path in the system's device namespace: two
// separators, '.' or '?', and a separator (\\?\, \\.\, //?/, //./ alike: the system tells
// the kind of a path by this shape, whichever way its separators lean).
constexpr std::size_t kDevicePrefixSize = 4;

bool is_drive_letter(char c) {
  const char upper = core::upper_case(c);
  return upper >= 'A' && upper <= 'Z';
}

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool has_device_prefix(std::string_view name) {
  return name.size() >= kDevicePrefixSize && is_separator(name[0]) && is_separator(name[1]) &&
         (name[2] == '.' || name[2] == '?') && is_separator(name[3]);
}

bool is_bad_byte(std::string_view name, std::size_t at) {
  const char c = name[at];
  if (static_cast<unsigned char>(c) < 0x20) return true;
  if (kWildOrRedirect.find(c) != std::string_view::npos) return true;
  return c == ':' && !(at == 1 && is_drive_letter(name[0]));
}

}  // namespace

bool is_bad_file_name(std::string_view name) {
  // The device prefix, in any of its spellings, as CreateFileW takes it: the rest is judged as
  // a name of its own (C:\..., UNC\server\share\..., pipe\name).
  if (has_device_prefix(name)) name.remove_prefix(kDevicePrefixSize);
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (is_bad_byte(name, at)) return true;
  }
  return false;
}

}  // namespace host
