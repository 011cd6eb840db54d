// The ECMA-48 (VT) control sequences that the tool sends to the terminal, one name each.
#pragma once

#include <string_view>

namespace host::vt {

inline constexpr std::string_view kHideCursor = "\x1b[?25l";     // DECTCEM off: cursor hidden
inline constexpr std::string_view kShowCursor = "\x1b[?25h";     // DECTCEM on: cursor shown
inline constexpr std::string_view kSaveCursor = "\x1b" "7";      // DECSC: save cursor and pen
inline constexpr std::string_view kRestoreCursor = "\x1b" "8";   // DECRC: restore them
inline constexpr std::string_view kWholeScreenRegion = "\x1b[r"; // DECSTBM: scroll all rows
inline constexpr std::string_view kEraseScreen = "\x1b[2J";      // ED 2: erase every cell
inline constexpr std::string_view kHome = "\x1b[H";              // CUP: row 1, column 1
inline constexpr std::string_view kDefaultRendition = "\x1b[0m"; // SGR 0: the terminal's own pen
inline constexpr std::string_view kLineFeed = "\n";              // LF: next row, or scroll

// Scroll region rows 1 to last (DECSTBM); it also homes the cursor.
inline constexpr const char* kScrollRegionFormat = "\x1b[1;%dr";
// Cursor to row, column (CUP).
inline constexpr const char* kCursorFormat = "\x1b[%d;%dH";
// Default pen, then a foreground and a background (SGR 0;fg;bg).
inline constexpr const char* kPenFormat = "\x1b[0;%d;%dm";

}  // namespace host::vt
