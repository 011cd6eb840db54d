// The limits of DOS's own calls, which the DOS path rules are sized by. Those rules are built
// and tested on every host, so these limits are named on every host.
#pragma once

#include <cstddef>

namespace host {

// The command tail at PSP:81h holds at most 127 bytes; a full path at most 129 characters; a
// current directory (AH=47h) at most 64 bytes with its NUL.
inline constexpr std::size_t kDosMaxCommandText = 127;
inline constexpr std::size_t kDosMaxPath = 129;
inline constexpr std::size_t kDosMaxCurrentDirectory = 64;

}  // namespace host
