// Deriving the command text from the command tail, and the tool's one upper-casing rule.
#include "app/command_text.hpp"

namespace app {

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return out;
}

CommandText derive_command_text(std::string_view tail) {
  std::size_t start = 0;
  while (start < tail.size() && tail[start] == ' ') ++start;  // blanks only, never tabs
  std::size_t end = start;
  while (end < tail.size() && tail[end] != '\r' && tail[end] != '\0') ++end;
  CommandText out;
  out.typed = std::string(tail.substr(start, end - start));
  out.text = upper_case(out.typed);
  return out;
}

}  // namespace app
