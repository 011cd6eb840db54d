// Finding the file that the operator named. The command text is upper-case; on a host whose
// names are case-sensitive each part of the path is matched against its directory.
#pragma once

#include <string>
#include <string_view>

#include "host/system.hpp"

namespace convert {

// Resolves the path. text is the upper-cased command text, typed the same bytes as the
// operator spelled them. A text that the host calls a bad name, or a path longer than the
// host can open, signals a failure of the opening at once.
//
// Where the host ignores case, the typed path goes to the host as it is. Elsewhere "\" and
// "/" both separate parts; "." is dropped and ".." removes the part before it. Each part
// takes the typed spelling if it exists, else the one entry of its directory that matches
// without regard to the case of a-z (the first, by name, if several do). A part that matches
// nothing stays as typed, so the opening fails on it.
std::string resolve_path(host::System& sys, std::string_view text, std::string_view typed);

}  // namespace convert
