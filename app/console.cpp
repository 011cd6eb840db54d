// Console operations on a VT terminal. The tool keeps its own cursor and wraps and scrolls
// lines itself, so rows that scroll in are blanked in the text attribute on any terminal,
// with or without background-colour erase.
#include "app/console.hpp"

#include <cerrno>
#include <cstdio>

#include "host/failure.hpp"
#include "host/signals.hpp"
#include "host/terminal.hpp"
#include "host/vt.hpp"

namespace app {
namespace {

// SGR foreground code of a PC text colour: 30-37 for 0-7, 90-97 for the bright 8-15. The PC
// numbers blue 1 and red 4 where the terminal numbers them 4 and 1 (and cyan and brown alike).
int sgr_foreground(int colour) {
  constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int base = kAnsiOfPc[colour & 7];
  return colour < 8 ? 30 + base : 90 + base;
}

}  // namespace

Console::Console(host::System& sys, bool redirected, int out_fd)
    : sys_(sys), redirected_(redirected), out_fd_(out_fd) {
  const host::ScreenSize size = host::screen_size();
  rows_ = size.rows;
  cols_ = size.cols;
}

void Console::put_format(const char* format, int value) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, format, value);
  host::screen_put(std::string_view(buf, static_cast<std::size_t>(n)));
}

void Console::pen() { put_format(host::vt::kPenFormat, sgr_foreground(foreground_)); }

// Some terminals drop the scroll region when their window is resized; set it again then,
// with the cursor saved around it because setting it homes the cursor.
void Console::keep_scroll_region() {
  if (!host::take_resize()) return;
  host::screen_put(host::vt::kSaveCursor);
  put_format(host::vt::kScrollRegionFormat, rows_ - 1);
  host::screen_put(host::vt::kRestoreCursor);
}

void Console::blank_row() const { host::screen_put(std::string(static_cast<std::size_t>(cols_), ' ')); }

void Console::clear_screen() {
  host::screen_put(host::vt::kHideCursor);
  pen();
  put_format(host::vt::kScrollRegionFormat, rows_ - 1);
  host::screen_put(host::vt::kEraseScreen);
  // Erasing alone leaves the terminal's default background where it lacks colour erase.
  for (int r = 1; r <= rows_; ++r) {
    put_format(host::vt::kRowStartFormat, r);
    blank_row();
  }
  host::screen_put(host::vt::kHome);
  host::take_resize();  // the region was just set for the current screen
  row_ = 1;
  col_ = 1;
  host::screen_flush();
}

void Console::set_text_colour(int colour) {
  foreground_ = colour;
  pen();
  host::screen_flush();
}

void Console::line_end() {
  host::screen_put(host::vt::kLineEnd);
  if (row_ < rows_ - 1) {
    ++row_;
  } else {
    // The text area scrolled; its new last row is blanked in the text attribute.
    blank_row();
    host::screen_put("\r");
  }
  col_ = 1;
}

void Console::write_line(std::string_view text) {
  if (redirected_) {
    std::string bytes(text);
    bytes += "\r\n";
    const std::size_t done = host::write_all(sys_, out_fd_, bytes.data(), bytes.size());
    if (done < bytes.size()) {
      host::signal_failure(host::kind_from_errno(errno), host::Site::kConsoleWrite);
    }
    return;
  }
  keep_scroll_region();
  while (!text.empty()) {
    if (col_ == cols_ + 1) line_end();
    const std::size_t room = static_cast<std::size_t>(cols_ + 1 - col_);
    const std::string_view piece = text.substr(0, room);
    host::screen_put(piece);
    col_ += static_cast<int>(piece.size());
    text.remove_prefix(piece.size());
  }
  line_end();
  host::screen_flush();
}

}  // namespace app

