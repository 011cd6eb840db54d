// Signal dispositions for the run: the break keys never interrupt it, a terminating signal
// ends it through the ending, and a crash hands the terminal back before the process dies.
#pragma once

#include <exception>

namespace host {

// Thrown from a retry loop when SIGTERM or SIGHUP arrived, so that the run can end cleanly.
class Terminated : public std::exception {
 public:
  explicit Terminated(int sig) : sig_(sig) {}
  int signal() const { return sig_; }
  const char* what() const noexcept override { return "terminated"; }

 private:
  int sig_;
};

// Ignores SIGINT, SIGQUIT and SIGTSTP, and catches SIGTERM, SIGHUP, SIGWINCH, SIGCONT and the
// crash signals. Saves every disposition it replaces.
void take_signals();

// Puts back every disposition that take_signals replaced. Safe to call twice.
void give_back_signals();

// Throws Terminated if a terminating signal is pending and the run still takes it.
void check_termination();

// From here on a terminating signal is only remembered; the ending finishes first.
void hold_termination();

// The terminating signal that arrived, or 0.
int pending_termination();

// Dies of sig with its default action.
[[noreturn]] void die_of(int sig);

// True once per window resize.
bool take_resize();

}  // namespace host
