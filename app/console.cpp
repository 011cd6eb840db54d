// Console operations. The tool keeps its own cursor and wraps and scrolls lines itself, as
// the text screen's rules say, and the host only puts cells, scrolls the text area and
// places the cursor.
#include "app/console.hpp"

#include <string>

#include "host/failure.hpp"
#include "host/screen.hpp"

namespace app {

Console::Console(host::System& sys, bool redirected, host::Handle out)
    : sys_(sys), redirected_(redirected), out_(out) {
  const host::ScreenSize size = host::screen_size();
  rows_ = size.rows;
  cols_ = size.cols;
}

std::uint8_t Console::attribute() const {
  return static_cast<std::uint8_t>(background_ * 16 + foreground_);
}

void Console::clear_screen() {
  host::screen_clear(attribute());
  row_ = 1;
  col_ = 1;
}

void Console::set_text_colour(int colour) {
  foreground_ = colour;
}

// Column 1 of the next row; on the text area's last row the text area scrolls instead.
void Console::line_end() {
  if (row_ < rows_ - 1) {
    ++row_;
  } else {
    host::screen_scroll(attribute());
  }
  col_ = 1;
}

void Console::write_line(std::string_view text) {
  if (redirected_) {
    std::string bytes(text);
    bytes += "\r\n";
    const host::Moved wrote = sys_.write(out_, bytes.data(), bytes.size());
    if (wrote.failure) host::signal_failure(*wrote.failure, host::Site::kConsoleWrite);
    return;
  }
  while (!text.empty()) {
    if (col_ == cols_ + 1) line_end();
    const std::size_t room = static_cast<std::size_t>(cols_ + 1 - col_);
    const std::string_view piece = text.substr(0, room);
    host::screen_write(row_, col_, piece, attribute());
    col_ += static_cast<int>(piece.size());
    text.remove_prefix(piece.size());
  }
  line_end();
  host::screen_place_cursor(row_, col_);
  host::screen_flush();
}

}  // namespace app
