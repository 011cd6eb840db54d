// Finding the file that the operator named: the command text is upper-case, but this host's
// names are case-sensitive, so each part of the path is matched against its directory.
#pragma once

#include <string>
#include <string_view>

namespace convert {

// Whether the text can name nothing on this host: a control character, "*" or "?", or a
// drive prefix such as "C:".
bool is_bad_name(std::string_view text);

// Resolves the path. text is the upper-cased command text, typed the same bytes as the
// operator spelled them. "\" and "/" both separate parts; "." is dropped and ".." removes
// the part before it. Each part takes the typed spelling if it exists, else the one entry of
// its directory that matches without regard to the case of a-z (the first, by name, if
// several do). A part that matches nothing stays as typed, so the opening fails on it.
// Signals a bad file name for a name that is_bad_name rejects.
std::string resolve_path(std::string_view text, std::string_view typed);

}  // namespace convert
