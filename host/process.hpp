// The process's place in the host: its command tail and its standard streams.
#pragma once

#include <string>

#include "host/screen.hpp"

namespace host {

// The command tail as the host hands it over, before the tool's own transform.
std::string command_tail(int argc, char** argv);

// Keeps the standard streams' numbers from being taken by a file that the tool opens, when
// the process was started with one of them closed: a closed input then reads as ended, and
// a closed output refuses every write. Called first, before anything is opened.
void keep_standard_streams();

// The standard input and output of the process.
ConsoleStreams standard_streams();

// Whether a handle is the console that this run may use as one.
bool is_console(Handle h);

// Waits about ms milliseconds, whatever arrives meanwhile.
void pause_ms(int ms);

}  // namespace host
