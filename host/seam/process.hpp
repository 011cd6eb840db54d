// The process's place in the host: its outside events (the break keys, requests to end,
// crashes) and its end.
#pragma once

#include <optional>

#include "core/failure.hpp"

namespace host {

using core::FailureKind;

class Process {
 public:
  // Waits for the length asked: about that many milliseconds on a host with a clock; on DOS,
  // that many passes of idle work, whose time depends on the processor. A request to end cuts
  // the wait short: kEndRequested.
  virtual std::optional<core::FailureKind> pause(int length) = 0;
  // While held, a request to end is only remembered and cuts no call short: the ending
  // finishes its closing first, and then looks at pending_request.
  virtual void hold_requests(bool hold) = 0;
  // The request to end that arrived (host-specific, never 0), or 0.
  virtual int pending_request() = 0;
  // Puts back every handler and disposition taken at the start, and ends the process: with
  // status 0 when request is 0, else as the request asks (on POSIX, death by that signal).
  [[noreturn]] virtual void end(int request) = 0;

 protected:
  ~Process() = default;
};

}  // namespace host
