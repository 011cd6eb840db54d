// Finding the file that the operator named, as the host resolves names: a case search of
// each part on a host whose names are case-sensitive, the host's own calls where they ignore
// case, and the DOS resolution (drive, current directory, "." and "..") for DOS names.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "host/limits.hpp"
#include "host/system.hpp"

namespace convert {

inline constexpr std::string_view kListName = "LEVELLIM.LST";

// A path as the host opens it, NUL-ended, in fixed storage at the host's own limit.
struct PathBuffer {
  std::array<char, host::kMaxPath + 1> bytes{};
  std::size_t size = 0;
  const char* c_str() const { return bytes.data(); }
  std::string_view view() const { return {bytes.data(), size}; }
};

// Resolves the command text, given as the operator spelled it (typed; the command text is
// the same bytes upper-cased). too_long: the text was longer than the host's limit. A text
// that the host calls a bad name, or a path longer than the host can open, signals a failure
// of the opening at once; a path is never cut to a shorter one.
//
// For a case search, "\" and "/" both separate parts; "." is dropped and ".." removes the
// part before it. Each part takes the typed spelling if it exists, else the one entry of its
// directory that matches without regard to the case of a-z (the first, by name, if several
// do). A part that matches nothing stays as typed, so the opening fails on it.
void resolve_path(host::System& sys, std::string_view typed, bool too_long, PathBuffer& out);

// The list's name, LEVELLIM.LST in the current directory, as the host opens it. A current
// directory that makes the path too long fails the list's opening.
void resolve_list_path(host::System& sys, PathBuffer& out);

}  // namespace convert
