// The screen on a VT terminal, for the host's start, and the terminal's emergency restore.
#pragma once

#include "host/seam/host.hpp"
#include "host/seam/screen.hpp"

namespace host::posix {

// Finds the terminal (standard output, else the controlling terminal), learns its size,
// saves its settings and switches it to single keys without echo.
Screen& start_screen(const Streams& streams);

// Async-signal-safe pieces of the terminal for the signal handlers: the emergency restore
// before a crash ends the process, and, after the process continues, single-key mode again
// and a note for the screen writer. The latter writes nothing to the terminal, so it can
// never land between two parts of a sequence that a write left half sent.
void terminal_emergency_restore();
void terminal_reapply_mode();

// Clears the mark of a continue: true when there was one since the last call, and the
// terminal's cursor, pen, cursor visibility and scroll region may all have been changed.
bool clear_continued();

}  // namespace host::posix
