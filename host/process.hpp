// The process's place in the host: its command tail and its standard streams.
#pragma once

#include <string>

#include "host/screen.hpp"

namespace host {

// The command tail as the host hands it over, before the tool's own transform.
std::string command_tail(int argc, char** argv);

// The standard input and output of the process.
ConsoleStreams standard_streams();

// Whether a handle is the console that this run may use as one.
bool is_console(Handle h);

// Waits about ms milliseconds, whatever arrives meanwhile.
void pause_ms(int ms);

}  // namespace host
