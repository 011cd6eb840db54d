// The tool's one upper-casing rule: only the bytes a to z change, to A to Z; every other
// byte, 80h to FFh included, stays as it is.
#pragma once

#include <string_view>

namespace core {

constexpr char upper_case(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

// Whether two texts are equal once both are upper-cased.
constexpr bool same_upper_cased(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper_case(a[i]) != upper_case(b[i])) return false;
  }
  return true;
}

}  // namespace core
