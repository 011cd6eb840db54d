// The web host's limits: the longest command text and the longest path its file calls take.
// The core sizes its fixed storage by them; a longer text or path fails at the opening and is
// never cut to a shorter name, which could open another file. The browser's folders set no
// limit of their own that a page can learn, so the page takes the limits of the POSIX host,
// where the names of a chosen folder come from on Linux: a name of at most 255 bytes and a
// path of at most 4096, in UTF-8.
#pragma once

#include <cstddef>

namespace host {

inline constexpr std::size_t kMaxCommandText = 4096;
inline constexpr std::size_t kMaxPath = 4096;
inline constexpr std::size_t kMaxName = 255;

}  // namespace host
