// Splitting the raw Windows command line into the program name and the command tail.
#include "host/win32/command_line.hpp"

#include <windows.h>

#include "host/win32/wide_text.hpp"

namespace host {

std::size_t program_name_end(std::wstring_view command_line) {
  if (command_line.starts_with(L'"')) {
    const std::size_t close = command_line.find(L'"', 1);
    return close == std::wstring_view::npos ? command_line.size() : close + 1;
  }
  const std::size_t blank = command_line.find_first_of(L" \t");
  return blank == std::wstring_view::npos ? command_line.size() : blank;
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
