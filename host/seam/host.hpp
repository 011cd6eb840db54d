// The host as the run meets it: the one call that starts it, and what it gives. Each host
// implements start in its own folder.
#pragma once

#include <string_view>

#include "host/seam/keyboard.hpp"
#include "host/seam/process.hpp"
#include "host/seam/screen.hpp"
#include "host/seam/system.hpp"

namespace host {

// Where the run's console input and output are, and whether each is the console. A stream
// counts as the console only when the run may use it as one (on POSIX, only from the
// terminal's foreground process group). An output that cannot be written is never the
// console.
struct Streams {
  Handle in = kNoHandle;
  Handle out = kNoHandle;
  bool in_is_console = false;
  bool out_is_console = false;
};

// The host's services for the run.
struct Host {
  System& sys;
  Screen& screen;
  Keyboard& keyboard;
  Process& process;
  Streams streams;
  // The command tail as the host hands it over, before the tool's own transform.
  std::string_view tail;
};

// Starts the host for the run: keeps the standard streams' numbers from any file the tool
// opens, takes the break keys, the requests to end and the crash events (saving every
// disposition it replaces), finds the screen and learns its size, saves the console's
// settings and switches its keyboard to single keys without echo, keeping keys typed ahead.
// All of it comes before the first screen operation, so type-ahead is neither echoed nor
// lost. A host that cannot run the tool at all (a DOS too old) ends the process here.
Host start(int argc, char** argv);

}  // namespace host
