// Each host's limits, in one place: the longest command text and the longest path its file
// calls take. The core sizes its fixed storage by them; a longer text or path fails at the
// opening and is never cut to a shorter name, which could open another file.
#pragma once

#include <cstddef>

namespace host {

// DOS: the command tail at PSP:81h holds at most 127 bytes; a full path at most 129
// characters; a current directory (AH=47h) at most 64 bytes with its NUL. The DOS path rules
// are also built and tested on the other hosts, so these are named on every host.
inline constexpr std::size_t kDosMaxCommandText = 127;
inline constexpr std::size_t kDosMaxPath = 129;
inline constexpr std::size_t kDosMaxCurrentDirectory = 64;
// Windows: the longest path that the wide file calls take, counted in bytes of the text.
inline constexpr std::size_t kWin32MaxPath = 32767;

#if defined(TIERSYNC_HOST_DOS)
inline constexpr std::size_t kMaxCommandText = kDosMaxCommandText;
inline constexpr std::size_t kMaxPath = kDosMaxPath;
inline constexpr std::size_t kMaxName = 12;
#elif defined(_WIN32)
inline constexpr std::size_t kMaxCommandText = kWin32MaxPath;
inline constexpr std::size_t kMaxPath = kWin32MaxPath;
inline constexpr std::size_t kMaxName = 255;
#else
// PATH_MAX and NAME_MAX of Linux.
inline constexpr std::size_t kMaxCommandText = 4096;
inline constexpr std::size_t kMaxPath = 4096;
inline constexpr std::size_t kMaxName = 255;
#endif

}  // namespace host
