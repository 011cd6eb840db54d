// Failure signalling: a failing step hands its failure to the run's error trap and is
// abandoned. Nothing is resumed, so nothing unwinds: the trap ends the run and never returns.
#pragma once

#include "host/failure.hpp"

namespace convert {

// What takes a signalled failure. The run installs its ending; a test installs its own.
class Trap {
 public:
  [[noreturn]] virtual void take(host::Failure failure) = 0;

 protected:
  ~Trap() = default;
};

// The trap that signal_failure hands failures to from now on (nullptr: none).
void install_trap(Trap* trap);

// Signals a failure of the current step. Never returns.
[[noreturn]] void signal_failure(host::FailureKind kind, host::Site site);

}  // namespace convert
