// The POSIX host's limits: the longest command text and the longest path its file calls take.
// The core sizes its fixed storage by them; a longer text or path fails at the opening and is
// never cut to a shorter name, which could open another file. Each host has a header of this
// name in its own folder, and the build puts the chosen host's folder on the include path.
#pragma once

#include <cstddef>

namespace host {

// PATH_MAX and NAME_MAX of Linux.
inline constexpr std::size_t kMaxCommandText = 4096;
inline constexpr std::size_t kMaxPath = 4096;
inline constexpr std::size_t kMaxName = 255;

}  // namespace host
