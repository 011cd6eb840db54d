// The run sequence: clear the screen, show the usage screen or ask the question, convert,
// and end. Every path ends through the one ending, which ends the process.
#pragma once

#include <string_view>

#include "host/keyboard.hpp"
#include "host/process.hpp"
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

// The host's services for the run, started by the host before the run begins.
struct Host {
  host::System& sys;
  host::Screen& screen;
  host::Keyboard& keyboard;
  host::Process& process;
  host::ConsoleStreams streams;
};

// Runs the tool with the command tail, and ends the process with status 0 (or as a request
// to end asks).
[[noreturn]] void run_tool(std::string_view tail, const Host& host);

}  // namespace app
