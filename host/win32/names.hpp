// Names that can name no file on Windows, refused before the opening as a bad file name.
#pragma once

#include <string_view>

namespace host {

// A control character (below 0x20), any of * ? < > |, or a ':' anywhere but after a drive
// letter at the very start. A ':' elsewhere would name an alternate data stream, which is no
// file the operator means. '\' and '/' separate parts, so a UNC path \\server\share\... is a
// good name. A name that begins with a device prefix, \\?\ (the prefix of a path over 259
// characters) or \\.\, spelt with either separator (//?/, //./), is judged by what follows
// it, as CreateFileW opens it. Bytes from 0x80 up are parts of UTF-8 characters and never bad
// on their own.
bool is_bad_file_name(std::string_view name);

}  // namespace host
