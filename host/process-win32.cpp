// The process on Windows: the raw command line, and the standard handles, which are the
// console exactly when the console calls accept them.
#include <windows.h>

#include "host/command_line-win32.hpp"
#include "host/process.hpp"
#include "host/win32_io.hpp"

namespace host {

// The raw command line, not the words that the C runtime split from it.
std::string command_tail(int, char**) { return process_command_tail(); }

// A file, a pipe or NUL is redirected: only a console handle has a console mode.
bool is_console(Handle h) {
  DWORD mode = 0;
  return GetConsoleMode(win32::native(h), &mode) != 0;
}

// Nothing to keep: the standard handles are what GetStdHandle gives, and no handle that the
// tool opens ever becomes one of them.
void keep_standard_streams() {}

ConsoleStreams standard_streams() {
  const Handle in = win32::seam(GetStdHandle(STD_INPUT_HANDLE));
  const Handle out = win32::seam(GetStdHandle(STD_OUTPUT_HANDLE));
  return ConsoleStreams{in, out, is_console(in), is_console(out)};
}

void pause_ms(int ms) { Sleep(static_cast<DWORD>(ms)); }

}  // namespace host
