// The screen on the Windows console, for the host's start.
#pragma once

#include "host/seam/host.hpp"
#include "host/seam/screen.hpp"

namespace host::win32 {

// Finds the console's screen buffer, learns its size, saves the console's modes and switches
// its input to single keys without echo.
Screen& start_screen(const Streams& streams);

}  // namespace host::win32
