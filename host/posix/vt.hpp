// The ECMA-48 (VT) control sequences that the tool sends to the terminal, one name each.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace host::vt {

inline constexpr std::string_view kHideCursor = "\x1b[?25l";      // DECTCEM off: cursor hidden
inline constexpr std::string_view kShowCursor = "\x1b[?25h";      // DECTCEM on: cursor shown
inline constexpr std::string_view kSaveCursor = "\0337";          // DECSC: save cursor and pen
inline constexpr std::string_view kRestoreCursor = "\0338";       // DECRC: restore them
inline constexpr std::string_view kWholeScreenRegion = "\x1b[r";  // DECSTBM: scroll all rows
inline constexpr std::string_view kEraseScreen = "\x1b[2J";       // ED 2: erase every cell
inline constexpr std::string_view kHome = "\x1b[H";               // CUP: row 1, column 1
inline constexpr std::string_view kDefaultRendition = "\x1b[0m";  // SGR 0: the terminal's own pen
inline constexpr std::string_view kLineFeed = "\n";               // LF: next row, or scroll

// The hand-back, in this order: whole-screen scroll region with the cursor kept where it is
// (saved around the region, which homes it), the terminal's own pen, and the cursor shown.
inline constexpr std::string_view kHandBackParts[] = {
    kSaveCursor, kWholeScreenRegion, kRestoreCursor, kDefaultRendition, kShowCursor};
constexpr std::size_t hand_back_size() {
  std::size_t n = 0;
  for (std::string_view part : kHandBackParts) n += part.size();
  return n;
}
constexpr std::array<char, hand_back_size()> hand_back_bytes() {
  std::array<char, hand_back_size()> out{};
  std::size_t at = 0;
  for (std::string_view part : kHandBackParts) {
    for (char c : part) out[at++] = c;
  }
  return out;
}
// One piece of static storage, so that a signal handler can write it with one write().
inline constexpr std::array<char, hand_back_size()> kHandBackBytes = hand_back_bytes();
inline constexpr std::string_view kHandBack{kHandBackBytes.data(), kHandBackBytes.size()};

// Scroll region rows 1 to last (DECSTBM); it also homes the cursor.
inline constexpr const char* kScrollRegionFormat = "\x1b[1;%dr";
// Cursor to row, column (CUP).
inline constexpr const char* kCursorFormat = "\x1b[%d;%dH";
// Default pen, then a foreground and a background (SGR 0;fg;bg).
inline constexpr const char* kPenFormat = "\x1b[0;%d;%dm";
// The SGR codes of the eight colours start here: foreground 30-37, bright foreground 90-97,
// background 40-47.
inline constexpr int kSgrForeground = 30;
inline constexpr int kSgrBrightForeground = 90;
inline constexpr int kSgrBackground = 40;

}  // namespace host::vt
