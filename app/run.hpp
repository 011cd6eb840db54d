// The run sequence: clear the screen, show the usage screen or ask the question, convert,
// and end. Every path ends through the one ending, which ends the process.
#pragma once

#include <string_view>

#include "host/seam/host.hpp"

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

// Runs the tool on the started host with its command tail, and ends the process with status
// 0 (or as a request to end asks).
[[noreturn]] void run_tool(const host::Host& host);

}  // namespace app
