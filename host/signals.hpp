// The run's outside events: the break keys never interrupt it, a request to end (a
// terminating signal on POSIX, a close or shutdown of the console on Windows) ends it
// through the ending, and a crash hands the console back before the process dies.
#pragma once

#include <exception>

namespace host {

// Thrown from a retry loop when a request to end arrived, so that the run can end cleanly.
class Terminated : public std::exception {
 public:
  explicit Terminated(int sig) : sig_(sig) {}
  int signal() const { return sig_; }
  const char* what() const noexcept override { return "terminated"; }

 private:
  int sig_;
};

// Takes the break keys, the requests to end and the crash events for the run, saving every
// disposition it replaces.
void take_signals();

// Puts back every disposition that take_signals replaced; events that arrive afterwards are
// held until the process exits. Safe to call twice.
void give_back_signals();

// Files a request to end (a signal number, or the host's own code for a console event); the
// first one counts. Safe to call from a signal handler or another thread.
void request_termination(int request);

// Throws Terminated if a terminating signal is pending and the run still takes it.
void check_termination();

// From here on a terminating signal is only remembered; the ending finishes first.
void hold_termination();

// The request to end that arrived (its signal number), or 0.
int pending_termination();

// Ends the process as the request sig asks: on POSIX, death by that signal.
[[noreturn]] void die_of(int sig);

// True once per window resize.
bool take_resize();

}  // namespace host
