// The Windows host's process, for the host's start and for its own tests.
#pragma once

#include "host/seam/process.hpp"
#include "host/seam/system.hpp"

namespace host::win32 {

// Takes the break keys, the requests to end and the crash events for the run, and gives the
// process.
Process& start_process();

// Whether h is the console: only a console handle has a console mode, so a file, a pipe or
// NUL is redirected.
bool is_console(Handle h);

// Whether standard output h is the console: a console handle that may be written, a
// write-only one (cmd's >CON or >CONOUT$) included. One that cannot be written is redirected
// output whose writes fail.
bool is_console_output(Handle h);

}  // namespace host::win32
