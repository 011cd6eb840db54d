// Windows' UTF-16 text carried as bytes through the tool, and back for the file calls.
// The bytes are WTF-8: UTF-8, where a lone surrogate takes the three-byte form of its code
// unit. Any UTF-16 string, well-formed or not, thus comes back exactly as it went in, and
// ASCII stays one byte, so the tool's a-z upper-casing leaves every other character alone.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The bytes that carry the text.
std::string bytes_from_wide(std::wstring_view text);

// The UTF-16 text that the bytes carry. A byte that begins no well-formed sequence (which
// the tool's own bytes never hold) becomes U+FFFD, so the name can match no real file.
std::wstring wide_from_bytes(std::string_view bytes);

}  // namespace host
