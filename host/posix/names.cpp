// Host naming rules.
#include "host/posix/names.hpp"

namespace host {

bool is_bad_posix_name(std::string_view text) {
  if (text.size() >= 2 && text[1] == ':') return true;
  for (char c : text) {
    // Without the cast, a UTF-8 byte such as 0xC3 is negative where char is signed, and would be
    // refused.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '*' || c == '?') return true;
  }
  return false;
}

}  // namespace host
