// The console: a text screen of rows x columns cells with a text attribute, and the three
// operations every message goes through. With redirected output, lines go to standard
// output as plain bytes ending in CR LF instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/screen.hpp"
#include "host/system.hpp"

namespace app {

inline constexpr int kLightGrey = 7;
inline constexpr int kLightBlue = 9;
inline constexpr int kBlack = 0;

class Console {
 public:
  // redirected: standard output is not the console; out then receives the lines.
  Console(host::System& sys, host::Screen& screen, bool redirected, host::Handle out);

  // Blanks the whole screen in the text attribute and puts the cursor at row 1, column 1.
  void clear_screen();
  // Sets the foreground colour (0 to 15); the background stays black.
  void set_text_colour(int colour);
  // Writes the text and a line end. The text must outlive the run: every text the tool
  // writes is a fixed one, which is what lets the screen be drawn again after a stop.
  void write_line(std::string_view text);
  // Writes bytes to standard output as they are, at the cursor when it is the console (the
  // last-resort report); a refused write is not reported, as nothing is left to report it to.
  void write_raw(std::string_view bytes);
  // Draws the screen again if it lost what it showed; the ending calls it before the
  // hand-back.
  void redraw_if_lost();

 private:
  enum class Op : std::uint8_t { kClear, kColour, kLine, kRaw };
  struct Entry {
    Op op;
    int colour;
    std::string_view text;
  };
  // A run makes about a dozen console operations; room for a few times that.
  static constexpr std::size_t kLogSize = 48;

  std::uint8_t attribute() const;
  void line_end();
  void run(const Entry& e);
  void apply(const Entry& e);
  void put_line(std::string_view text);
  void write_redirected(std::string_view text);
  void flush();

  host::System& sys_;
  host::Screen& screen_;
  bool redirected_;
  host::Handle out_;
  int rows_;
  int cols_;
  int foreground_ = kLightGrey;
  int background_ = kBlack;
  int row_ = 1;
  int col_ = 1;
  std::array<Entry, kLogSize> log_{};
  std::size_t logged_ = 0;
};

}  // namespace app
