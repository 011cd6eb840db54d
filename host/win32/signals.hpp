// The run's outside events on Windows: the break keys never interrupt it, a close, logoff or
// shutdown of the console files a request to end, and a crash hands the console back first.
#pragma once

namespace host::win32 {

// Takes the break keys, the requests to end, the critical-error boxes and the crash filter
// for the run, saving what it replaces.
void claim_signals();

// Puts back what claim_signals replaced; the control handler stays and swallows the break
// keys until the process exits. Safe to call twice.
void give_back_signals();

// Ends the process on the request to end (its console event number plus one): the control
// handler that waits for the ending is let go, and the system ends the process.
[[noreturn]] void die_of(int request);

// Files a request to end from the control handler's thread: the console event number plus
// one.
void file_request(int request);

}  // namespace host::win32
