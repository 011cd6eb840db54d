// The console: a text screen of rows x columns cells with a text attribute, and the three
// operations every message goes through. With redirected output, lines go to standard
// output as plain bytes ending in CR LF instead.
#pragma once

#include <string>
#include <string_view>

#include "host/system.hpp"

namespace app {

inline constexpr int kLightGrey = 7;
inline constexpr int kLightBlue = 9;

class Console {
 public:
  // redirected: standard output is not the terminal. out_fd receives redirected lines.
  Console(host::System& sys, bool redirected, int out_fd);

  // Blanks the whole screen in the text attribute and puts the cursor at row 1, column 1.
  void clear_screen();
  // Sets the foreground colour (0 to 15); the background stays black.
  void set_text_colour(int colour);
  // Writes the text and a line end.
  void write_line(std::string_view text);

  int row() const { return row_; }
  int column() const { return col_; }

 private:
  void pen();
  void line_end();
  void blank_row() const;
  void keep_scroll_region();
  void put_format(const char* format, int value);

  host::System& sys_;
  bool redirected_;
  int out_fd_;
  int rows_;
  int cols_;
  int foreground_ = kLightGrey;
  int row_ = 1;
  int col_ = 1;
};

}  // namespace app
