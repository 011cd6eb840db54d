// The DOS host's limits: the longest command text and the longest path its file calls take.
// The core sizes its fixed storage by them; a longer text or path fails at the opening and is
// never cut to a shorter name, which could open another file. Each host has a header of this
// name in its own folder, and the build puts the chosen host's folder on the include path.
#pragma once

#include <cstddef>

#include "host/common/dos_limits.hpp"

namespace host {

inline constexpr std::size_t kMaxCommandText = kDosMaxCommandText;
inline constexpr std::size_t kMaxPath = kDosMaxPath;
inline constexpr std::size_t kMaxName = 12;

}  // namespace host
