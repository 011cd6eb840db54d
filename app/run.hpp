// The run sequence: clear the screen, show the usage screen or ask the question, convert,
// and end. Every path ends through the one ending.
#pragma once

#include <string>
#include <vector>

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
  int in = 0;
  int out = 1;
  // Draw on the controlling terminal when out is not a terminal. Tests turn it off.
  bool controlling_terminal = true;
};

// Runs the tool with the words after the program name. Returns the exit status, 0; a
// terminating signal ends the process instead.
int run_tool(const std::vector<std::string>& words, host::System& sys, Streams streams = {});

}  // namespace app
