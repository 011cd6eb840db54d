// Each host's limits, in one place: the longest command text and the longest path its file
// calls take. The core sizes its fixed storage by them; a longer text or path fails at the
// opening and is never cut to a shorter name, which could open another file.
#pragma once

#include <cstddef>

namespace host {

#if defined(TIERSYNC_HOST_DOS)
// The command tail at PSP:81h holds at most 127 bytes; a full path at most 129 characters.
inline constexpr std::size_t kMaxCommandText = 127;
inline constexpr std::size_t kMaxPath = 129;
inline constexpr std::size_t kMaxName = 12;
#elif defined(_WIN32)
// The longest path that the wide file calls take, counted in bytes of the text.
inline constexpr std::size_t kMaxCommandText = 32767;
inline constexpr std::size_t kMaxPath = 32767;
inline constexpr std::size_t kMaxName = 255;
#else
// PATH_MAX and NAME_MAX of Linux.
inline constexpr std::size_t kMaxCommandText = 4096;
inline constexpr std::size_t kMaxPath = 4096;
inline constexpr std::size_t kMaxName = 255;
#endif

}  // namespace host
