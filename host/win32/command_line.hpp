// The command tail on Windows: the raw command line without the program name, as bytes.
// The command text itself (leading blanks skipped, cut at CR or NUL, a-z upper-cased) is
// derived from this tail by app::derive_typed_command_text, as on every host.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// Where the program name ends, where the MS C runtime's argv[0] ends: each '"' opens or
// closes a quoted part, and the first blank or tab outside one ends the name. So
// "C:\My Tools"\tiersync.exe is one name, as the system starts it.
std::size_t program_name_end(std::wstring_view command_line);

// The tail of a raw command line: everything after the program name, the blank or tab that
// ended it and every run of blanks included, as the tail that DOS keeps. Every '"' is removed,
// since no Windows name holds one and operators quote paths with blanks out of habit. The
// bytes are WTF-8 (host/win32/wide_text.hpp), so the file calls get the same UTF-16 back.
std::string tail_of_command_line(std::wstring_view command_line);

// The tail of this process's own command line.
std::string process_command_tail();

}  // namespace host
