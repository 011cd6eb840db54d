// Console operations. The tool keeps its own cursor and wraps and scrolls lines itself, as
// the text screen's rules say, and the screen only puts cells, scrolls the text area and
// places the cursor. Every operation is also kept in a log: when the host lost the screen's
// cells (a terminal given back to the shell and taken again), replaying it onto a cleared
// screen, wrapped at the screen's size of that moment, draws what the tool wrote.
#include "app/console.hpp"

#include "convert/file_rules.hpp"

namespace app {

using core::FailureKind;
using core::Site;

Console::Console(host::System& sys, host::Screen& screen, bool redirected, host::Handle out)
    : sys_(sys), screen_(screen), redirected_(redirected), out_(out) {
  const host::ScreenSize size = screen_.size();
  rows_ = size.rows;
  cols_ = size.cols;
}

std::uint8_t Console::attribute() const {
  return static_cast<std::uint8_t>(background_ * 16 + foreground_);
}

// Every operation is kept in the log, then done; a replay does the same entries again. The
// log holds what any run writes, with room to spare; were it ever full, the run would end with
// a failure rather than draw a screen without some of its lines.
void Console::log_and_apply(Op op, int colour, std::string_view text) {
  redraw_if_lost();
  if (logged_ == log_.size() || text.size() > bytes_.size() - bytes_used_) {
    core::signal_failure(FailureKind::kOutOfMemory, Site::kConsoleWrite);
  }
  const Entry e{op, static_cast<std::uint8_t>(colour), static_cast<std::uint16_t>(bytes_used_),
                static_cast<std::uint16_t>(text.size())};
  for (char c : text) bytes_[bytes_used_++] = c;
  log_[logged_++] = e;
  apply(e);
}

void Console::redraw_if_lost() {
  if (!screen_.cells_lost()) return;
  // The window may have changed meanwhile: the lines wrap at its size now.
  const host::ScreenSize size = screen_.size();
  rows_ = size.rows;
  cols_ = size.cols;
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
  log_and_apply(Op::kClear, 0, {});
}

void Console::set_text_colour(int colour) {
  log_and_apply(Op::kColour, colour, {});
}

void Console::write_line(std::string_view text) {
  log_and_apply(Op::kLine, 0, text);
}

void Console::write_raw(std::string_view bytes) {
  log_and_apply(Op::kRaw, 0, bytes);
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
      put_line(text_of(e));
      break;
    case Op::kRaw: {
      // A request to end still ends the run; any other refusal has no one left to tell.
      if (screen_.flush() == FailureKind::kEndRequested) {
        core::signal_failure(FailureKind::kEndRequested, Site::kConsoleFlush);
      }
      const std::string_view text = text_of(e);
      const host::Result wrote = sys_.write(out_, text.data(), text.size());
      if (wrote.failure == FailureKind::kEndRequested) {
        core::signal_failure(FailureKind::kEndRequested, Site::kConsoleWrite);
      }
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
    const std::size_t part = left < room ? left : room;
    screen_.write(row_, col_, std::string_view(p, part), attribute());
    col_ += static_cast<int>(part);
    p += part;
    left -= part;
  }
  line_end();
  screen_.place_cursor(row_, col_);
  flush();
}

// The text and its line end in one write where they fit, so a pipe sees whole lines.
void Console::write_redirected(std::string_view text) {
  constexpr std::string_view kLineEnd = "\r\n";
  // Room for every line the tool writes, with its line end; a longer text goes in two writes.
  constexpr std::size_t kLineRoom = 128;
  char bytes[kLineRoom];
  host::Result wrote;
  if (text.size() + kLineEnd.size() <= sizeof bytes) {
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = text[i];
    for (std::size_t i = 0; i < kLineEnd.size(); ++i) bytes[text.size() + i] = kLineEnd[i];
    wrote = convert::write_whole(sys_, out_, bytes, text.size() + kLineEnd.size());
  } else {
    wrote = convert::write_whole(sys_, out_, text.data(), text.size());
    if (!wrote.failure) wrote = convert::write_whole(sys_, out_, kLineEnd.data(), kLineEnd.size());
  }
  if (wrote.failure) {
    core::signal_failure(*wrote.failure, core::site_of(wrote.address, Site::kConsoleWrite));
  }
}

void Console::flush() {
  if (const auto failure = screen_.flush()) {
    core::signal_failure(convert::kind_on(host::FileType::kDevice, *failure), Site::kConsoleFlush);
  }
}

}  // namespace app
