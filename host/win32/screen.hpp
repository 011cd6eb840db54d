// The screen on the Windows console, for the host's start, and the console's emergency
// restore.
#pragma once

#include "host/seam/host.hpp"
#include "host/seam/screen.hpp"

namespace host::win32 {

// Finds the console's screen buffer, learns its size, saves the console's modes and switches
// its input to single keys without echo.
Screen& start_screen(const Streams& streams);

// For a crash: the console's cursor and keyboard mode back, with no failure to report.
void console_emergency_restore();

}  // namespace host::win32
