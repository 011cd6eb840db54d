// The screen: the console's cells behind standard output (or the controlling terminal when
// standard output is redirected), driven by each host its own way. Rows and columns count
// from 1; the text area is rows 1 to rows - 1, and the bottom row lies outside it.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/system.hpp"

namespace host {

struct ScreenSize {
  int rows;
  int cols;
};

// The size when the host cannot tell it.
inline constexpr ScreenSize kDefaultScreenSize{25, 80};

// The size the tool draws on: the text area needs a row above the bottom row.
constexpr ScreenSize usable_size(ScreenSize size) {
  return ScreenSize{size.rows < 2 ? 2 : size.rows, size.cols < 1 ? 1 : size.cols};
}

// Where the run's console input and output are, and whether each is the console. A stream
// counts as the console only when the run may use it as one (on POSIX, only from the
// terminal's foreground process group).
struct ConsoleStreams {
  Handle in = kNoHandle;
  Handle out = kNoHandle;
  bool in_is_console = false;
  bool out_is_console = false;
};

// Finds the screen, learns its size, saves the console's settings and switches its keyboard
// to single keys without echo, keeping keys typed ahead. With controlling_terminal off,
// redirected output means there is no screen at all.
void screen_start(const ConsoleStreams& streams, bool controlling_terminal);

// Whether there is a screen to draw on.
bool screen_present();

// The size learnt at start-up; 80 x 25 when it is unknown. Never fewer than 2 rows.
ScreenSize screen_size();

// Every cell becomes a blank in the attribute (a PC attribute byte: background * 16 +
// foreground), the cursor goes to row 1, column 1, and it is hidden until the hand-back.
void screen_clear(std::uint8_t attribute);

// Puts text into the cells of row from col on, in the attribute; the text fits in the row.
void screen_write(int row, int col, std::string_view text, std::uint8_t attribute);

// Scrolls the text area up by one row; its last row becomes blanks in the attribute. The
// bottom row is not touched.
void screen_scroll(std::uint8_t attribute);

// Moves the cursor, which stays hidden, to row and col (col may be cols + 1: the row is full).
void screen_place_cursor(int row, int col);

// Sends what is queued. A refused write signals a failure, once; the screen is then given up.
void screen_flush();

// Hands the console back: the cursor shown where output stopped, in its old shape, the
// colours and settings as they were. Safe to call more than once.
void screen_hand_back();

}  // namespace host
