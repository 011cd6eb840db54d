// Splitting the raw Windows command line into the program name and the command tail.
#include "host/win32/command_line.hpp"

#include <windows.h>

#include "host/win32/wide_text.hpp"

namespace host {

std::size_t program_name_end(std::wstring_view command_line) {
  bool quoted = false;
  for (std::size_t at = 0; at < command_line.size(); ++at) {
    const wchar_t c = command_line[at];
    if (c == L'"') {
      quoted = !quoted;
    } else if (!quoted && (c == L' ' || c == L'\t')) {
      return at;
    }
  }
  return command_line.size();
}

std::string tail_of_command_line(std::wstring_view command_line) {
  std::wstring tail(command_line.substr(program_name_end(command_line)));
  std::erase(tail, L'"');
  return bytes_from_wide(tail);
}

std::string process_command_tail() {
  return tail_of_command_line(GetCommandLineW());
}

}  // namespace host
