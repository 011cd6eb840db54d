// The run sequence: clear the screen, show the usage screen or ask the question, convert,
// and end. Every path ends through the one ending.
#pragma once

#include <string>

#include "host/screen.hpp"
#include "host/system.hpp"

namespace app {

inline constexpr std::string_view kWorking = "Working... please wait...";
inline constexpr std::string_view kDone = "Done!";
inline constexpr std::string_view kUsage[] = {
    "Quellgate v1.0 by Tamsrick =)",
    "Syntax: TIERSYNC.EXE PWRDPath",
    "ex.: tiersync c:\\pcb\\main\\pwrd",
    "",
    "This program is used by the Quellgate    ",
    "Run this program every time you change the file PWRD !",
    "",
};

// Where the run's console input and output are.
struct Streams {
  host::ConsoleStreams console;
  // Draw on the controlling terminal when standard output is not the console. Tests turn it
  // off.
  bool controlling_terminal = true;
};

// Runs the tool with the command tail. Returns the exit status, 0; a request to end the
// process ends it instead.
int run_tool(const std::string& tail, host::System& sys, const Streams& streams);

}  // namespace app
