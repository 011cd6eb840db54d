// The failure kind that a Windows error code (GetLastError) stands for.
#pragma once

#include <cstdint>

#include "host/seam/system.hpp"

namespace host {

// Looks the code up in the one table of this host; a code it lacks is a device I/O error.
FailureKind kind_from_win32_error(std::uint32_t code);

namespace win32 {

// The kind that GetLastError stands for.
FailureKind last_kind();

}  // namespace win32

}  // namespace host
