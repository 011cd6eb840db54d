// The Windows host's process, for the host's start and for its own tests.
#pragma once

#include "host/seam/process.hpp"

namespace host::win32 {

// Takes the break keys, the requests to end and the crash events for the run, and gives the
// process.
Process& start_process();

}  // namespace host::win32
