// The console: a text screen of rows x columns cells with a text attribute, and the three
// operations every message goes through. With redirected output, lines go to standard
// output as plain bytes ending in CR LF instead.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/system.hpp"

namespace app {

inline constexpr int kLightGrey = 7;
inline constexpr int kLightBlue = 9;
inline constexpr int kBlack = 0;

class Console {
 public:
  // redirected: standard output is not the console. out receives redirected lines.
  Console(host::System& sys, bool redirected, host::Handle out);

  // Blanks the whole screen in the text attribute and puts the cursor at row 1, column 1.
  void clear_screen();
  // Sets the foreground colour (0 to 15); the background stays black.
  void set_text_colour(int colour);
  // Writes the text and a line end.
  void write_line(std::string_view text);

  int row() const { return row_; }
  int column() const { return col_; }

 private:
  std::uint8_t attribute() const;
  void line_end();

  host::System& sys_;
  bool redirected_;
  host::Handle out_;
  int rows_;
  int cols_;
  int foreground_ = kLightGrey;
  int background_ = kBlack;
  int row_ = 1;
  int col_ = 1;
};

}  // namespace app
