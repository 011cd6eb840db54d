// The run's signals on POSIX: the break keys never interrupt it, a terminating signal files
// a request to end, and a crash hands the terminal back before the process dies.
#pragma once

namespace host::posix {

// Takes the break keys, the requests to end and the crash signals for the run, saving every
// disposition it replaces.
void claim_signals();

// Puts back every disposition that claim_signals replaced; signals that arrive afterwards are
// held until the process exits. Safe to call twice.
void give_back_signals();

// Ends the process as the signal sig would: death by that signal.
[[noreturn]] void die_of(int sig);

// Clears the mark of a window resize: true when there was one since the last call.
bool clear_resize();

}  // namespace host::posix
