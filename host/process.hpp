// The process's place in the host: its command tail, its standard streams, its outside
// events (the break keys, requests to end, crashes) and its end.
#pragma once

#include <string_view>

#include "host/screen.hpp"

namespace host {

class Process {
 public:
  // Waits about ms milliseconds. A request to end during the wait ends the run.
  virtual void pause_ms(int ms) = 0;
  // While held, a request to end is only remembered and cuts no call short: the ending
  // finishes its closing first, and then looks at pending_request.
  virtual void hold_requests(bool hold) = 0;
  // The request to end that arrived (host-specific, never 0), or 0.
  virtual int pending_request() = 0;
  // Puts back every handler and disposition taken at start-up. Safe to call twice.
  virtual void give_back() = 0;
  // Ends the process: with status 0 when request is 0, else as the request asks (on POSIX,
  // death by that signal).
  [[noreturn]] virtual void end(int request) = 0;

 protected:
  ~Process() = default;
};

// Takes the break keys, the requests to end and the crash events for the run, saving every
// disposition it replaces, and gives the host's process.
Process& start_process();

// The command tail as the host hands it over, before the tool's own transform. It stays valid
// for the run.
std::string_view command_tail(int argc, char** argv);

// Keeps the standard streams' numbers from being taken by a file that the tool opens, when
// the process was started with one of them closed: a closed input then reads as ended, and
// a closed output refuses every write. Called first, before anything is opened.
void keep_standard_streams();

// The standard input and output of the process.
ConsoleStreams standard_streams();

}  // namespace host
