// The screen on a VT terminal, for the host's start.
#pragma once

#include "host/seam/host.hpp"
#include "host/seam/screen.hpp"

namespace host::posix {

// Finds the terminal (standard output, else the controlling terminal), learns its size,
// saves its settings and switches it to single keys without echo.
Screen& start_screen(const Streams& streams);

}  // namespace host::posix
