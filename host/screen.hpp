// The screen: the console's cells behind standard output (or the controlling terminal when
// standard output is redirected), driven by each host its own way. Rows and columns count
// from 1; the text area is rows 1 to rows - 1, and the bottom row lies outside it. The
// console's own rules (wrapping, scrolling, the cursor) are the core's; a screen only puts
// cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/failure.hpp"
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

class Screen {
 public:
  // The size learnt at start-up; 80 x 25 when it is unknown. Never fewer than 2 rows.
  virtual ScreenSize size() const = 0;
  // Every cell becomes a blank in the attribute (a PC attribute byte: background * 16 +
  // foreground), the cursor goes to row 1, column 1, and it is hidden until the hand-back.
  virtual void clear(std::uint8_t attribute) = 0;
  // Puts text into the cells of row from col on, in the attribute; the text fits in the row.
  virtual void write(int row, int col, std::string_view text, std::uint8_t attribute) = 0;
  // Scrolls the text area up by one row; its last row becomes blanks in the attribute. The
  // bottom row is not touched.
  virtual void scroll(std::uint8_t attribute) = 0;
  // Moves the cursor, which stays hidden, to row and col (col may be cols + 1: the row is full).
  virtual void place_cursor(int row, int col) = 0;
  // Sends what is queued. A refused write gives its failure, once; the screen is then given up.
  virtual std::optional<FailureKind> flush() = 0;
  // True once after the screen lost what it showed (the process was stopped and continued):
  // the console then draws it again.
  virtual bool take_lost() { return false; }
  // Hands the console back: the cursor shown where output stopped, in its old shape, the
  // colours and settings as they were. Safe to call more than once.
  virtual void hand_back() = 0;

 protected:
  ~Screen() = default;
};

// Finds the screen, learns its size, saves the console's settings and switches its keyboard
// to single keys without echo, keeping keys typed ahead. Gives the host's screen.
Screen& start_screen(const ConsoleStreams& streams);

}  // namespace host
