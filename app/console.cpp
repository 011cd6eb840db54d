// Console operations. The tool keeps its own cursor and wraps and scrolls lines itself, as
// the text screen's rules say, and the screen only puts cells, scrolls the text area and
// places the cursor. Every operation is also kept in a short log: after the process was
// stopped and continued, replaying it onto a cleared screen gives the same cells.
#include "app/console.hpp"

#include "convert/trap.hpp"
#include "host/core_entry.hpp"
#include "host/failure.hpp"

namespace app {

Console::Console(host::System& sys, host::Screen& screen, bool redirected, host::Handle out)
    : sys_(sys), screen_(screen), redirected_(redirected), out_(out) {
  const host::ScreenSize size = screen_.size();
  rows_ = size.rows;
  cols_ = size.cols;
}

std::uint8_t Console::attribute() const {
  return static_cast<std::uint8_t>(background_ * 16 + foreground_);
}

// Every operation is kept in the log, then done; a replay does the same entries again.
void Console::run(const Entry& e) {
  redraw_if_lost();
  if (logged_ < log_.size()) log_[logged_++] = e;
  apply(e);
}

void Console::redraw_if_lost() {
  if (!screen_.take_lost()) return;
  foreground_ = kLightGrey;
  background_ = kBlack;
  // Only the screen is drawn again: redirected lines are already where they went.
  for (std::size_t i = 0; i < logged_; ++i) {
    const Op op = log_[i].op;
    if (redirected_ && (op == Op::kLine || op == Op::kRaw)) continue;
    apply(log_[i]);
  }
}

void Console::clear_screen() {
  run({Op::kClear, 0, {}});
}

void Console::set_text_colour(int colour) {
  run({Op::kColour, colour, {}});
}

void Console::write_line(std::string_view text) {
  run({Op::kLine, 0, text});
}

void Console::write_raw(std::string_view bytes) {
  run({Op::kRaw, 0, bytes});
}

void Console::apply(const Entry& e) {
  switch (e.op) {
    case Op::kClear:
      screen_.clear(attribute());
      row_ = 1;
      col_ = 1;
      flush();
      break;
    case Op::kColour:
      foreground_ = e.colour;
      break;
    case Op::kLine:
      put_line(e.text);
      break;
    case Op::kRaw: {
      (void)screen_.flush();
      const host::Moved wrote = sys_.write(out_, e.text.data(), e.text.size());
      if (wrote.ended) host::end_on_request();
      break;
    }
  }
}

// Column 1 of the next row; on the text area's last row the text area scrolls instead.
void Console::line_end() {
  if (row_ < rows_ - 1) {
    ++row_;
  } else {
    screen_.scroll(attribute());
  }
  col_ = 1;
}

void Console::put_line(std::string_view text) {
  if (redirected_) {
    write_redirected(text);
    return;
  }
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    if (col_ == cols_ + 1) line_end();
    const std::size_t room = static_cast<std::size_t>(cols_ + 1 - col_);
    const std::size_t take = left < room ? left : room;
    screen_.write(row_, col_, std::string_view(p, take), attribute());
    col_ += static_cast<int>(take);
    p += take;
    left -= take;
  }
  line_end();
  screen_.place_cursor(row_, col_);
  flush();
}

// The text and its line end in one write where they fit, so a pipe sees whole lines: every
// line the tool writes itself does; a longer one goes in two writes.
constexpr std::size_t kWholeLineBytes = 128;

void Console::write_redirected(std::string_view text) {
  char bytes[kWholeLineBytes];
  host::Moved wrote;
  if (text.size() + 2 <= sizeof bytes) {
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = text[i];
    bytes[text.size()] = '\r';
    bytes[text.size() + 1] = '\n';
    wrote = sys_.write(out_, bytes, text.size() + 2);
  } else {
    wrote = sys_.write(out_, text.data(), text.size());
    if (!wrote.failure && !wrote.ended) wrote = sys_.write(out_, "\r\n", 2);
  }
  if (wrote.ended) host::end_on_request();
  if (wrote.failure)
    convert::signal_failure(*wrote.failure,
                            host::site_of(wrote.address, host::Site::kConsoleWrite));
}

void Console::flush() {
  if (const auto failure = screen_.flush()) {
    convert::signal_failure(*failure, host::Site::kConsoleFlush);
  }
}

}  // namespace app
