// The command text: the PWRD path that the operator gave, derived from the command line.
#pragma once

#include <string>
#include <string_view>

namespace app {

struct CommandText {
  std::string text;   // as the tool uses it: leading blanks gone, cut at CR or NUL, a-z upper-cased
  std::string typed;  // the same bytes before upper-casing, to find the name as it was spelled
};

// Derives the command text from a command tail.
CommandText derive_command_text(std::string_view tail);

// Upper-cases the bytes a to z only; every other byte stays as it is.
std::string upper_case(std::string_view text);

}  // namespace app
