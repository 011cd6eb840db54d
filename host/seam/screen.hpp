// The screen: the console's cells behind standard output (or the controlling terminal when
// standard output is redirected), driven by each host its own way. Rows and columns count
// from 1; the text area is rows 1 to rows - 1, and the bottom row lies outside it. The
// console's own rules (wrapping, scrolling, the cursor) are the core's; a screen only puts
// cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/failure.hpp"

namespace host {

using core::FailureKind;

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

class Screen {
 public:
  // The size the screen has now; 80 x 25 when it is unknown. Never fewer than 2 rows. The core
  // reads it at the start and again when the cells were lost, and draws only within it.
  virtual ScreenSize size() const = 0;
  // Whether the cells were lost since the last question, so the console must draw them again:
  // on POSIX after the process was stopped and continued, when the shell owned the terminal.
  // Other hosts never lose them.
  virtual bool cells_lost() = 0;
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
  // Sends what is queued. A refused write gives its failure, once; the screen is then given
  // up. A request to end that cuts the sending short gives kEndRequested.
  virtual std::optional<core::FailureKind> flush() = 0;
  // Hands the console back: the cursor shown where output stopped, in its old shape, the
  // colours and settings as they were. Safe to call more than once.
  virtual void hand_back() = 0;

 protected:
  ~Screen() = default;
};

}  // namespace host
