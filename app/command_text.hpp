// The command text as the operator typed it: the PWRD path, derived from the command tail.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "host_limits.hpp"

namespace app {

// The bytes as the operator spelled them: leading blanks gone, cut at the first CR or NUL.
// The command text proper is the same bytes upper-cased (core::upper_case); the spelling
// is kept so that a host with case-sensitive names can find the name as it was typed.
struct TypedCommandText {
  std::array<char, host::kMaxCommandText> bytes{};
  std::size_t size = 0;
  // The text was longer than the host's limit: it names no file the host can open.
  bool too_long = false;

  bool empty() const { return size == 0 && !too_long; }
  std::string_view typed() const { return {bytes.data(), size}; }
};

// Derives the typed command text from a command tail.
void derive_typed_command_text(std::string_view tail, TypedCommandText& out);

}  // namespace app
