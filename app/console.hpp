// The console: a text screen of rows x columns cells with a text attribute, and the three
// operations every message goes through. With redirected output, lines go to standard
// output as plain bytes ending in CR LF instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/seam/screen.hpp"
#include "host/seam/system.hpp"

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
  // Writes the text and a line end.
  void write_line(std::string_view text);
  // Writes bytes to standard output as they are, at the cursor when it is the console (the
  // last-resort report); a refused write is not reported, as nothing is left to report it to.
  void write_raw(std::string_view bytes);
  // Draws the screen again, at the size it has now, if the host lost its cells; the ending
  // calls it before the hand-back.
  void redraw_if_lost();

  // The log keeps a copy of every operation's text, so that the screen can be drawn again
  // whatever became of the caller's storage. A run writes at most about twenty operations and
  // 600 bytes: the usage screen (10 operations, 185 bytes), or the prompt and its answer's
  // lines, and on the way out the error message, at most three last-resort reports (a failed
  // step, a failure while the message is written, a failed closing: 100 bytes each) and the key
  // wait. The log lives in the run's stack, which a host may keep small, so it is kept tight.
  static constexpr std::size_t kLogEntries = 32;
  static constexpr std::size_t kLogBytes = 768;

 private:
  enum class Op : std::uint8_t { kClear, kColour, kLine, kRaw };
  struct Entry {
    Op op;
    std::uint8_t colour;
    std::uint16_t at;    // the text's place in the log's bytes
    std::uint16_t size;  // and its length
  };
  static_assert(kLogBytes <= 0xFFFF, "a text's place fits an Entry");

  std::uint8_t attribute() const;
  void line_end();
  void log_and_apply(Op op, int colour, std::string_view text);
  void apply(const Entry& e);
  void put_line(std::string_view text);
  void write_redirected(std::string_view text);
  void flush();
  std::string_view text_of(const Entry& e) const { return {bytes_.data() + e.at, e.size}; }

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
  std::array<Entry, kLogEntries> log_{};
  std::size_t logged_ = 0;
  std::array<char, kLogBytes> bytes_{};
  std::size_t bytes_used_ = 0;
};

}  // namespace app
