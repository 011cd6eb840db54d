// The screen on a VT terminal. The saved settings live here, in one place, together with
// the buffered writer that every screen operation goes through. The writer's buffer has a
// fixed size and is sent whenever it fills, so a screen of any size costs the same memory.
// The terminal's real cursor and pen are tracked, so a move or a colour is sent only when
// it changes.
#include "host/posix/screen.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>

#include "host/common/requests.hpp"
#include "host/posix/io.hpp"
#include "host/posix/signals.hpp"
#include "host/posix/vt.hpp"

namespace host {
namespace {

constexpr std::size_t kOutCapacity = 4096;
constexpr int kNoPen = -1;
// The blanks that paint the screen in the pen's colour cover at most this many rows and
// columns, whatever size the window reports (65,535 x 65,535 would be 4 GB of blanks for one
// clear): more than any real screen shows, an 8K display (7,680 x 4,320 pixels) in a font of
// 4 x 8 pixels being 1,920 columns and 540 rows. So a clear sends at most about 2 MB. Past
// the bound the erase alone blanks the cells, in the terminal's own background where it
// lacks colour erase; no line the tool writes reaches that far.
constexpr int kMaxPaintedRows = 1024;
constexpr int kMaxPaintedCols = 2048;

int g_screen_fd = -1;         // where screen output goes
bool g_screen_owned = false;  // g_screen_fd is /dev/tty, opened here
bool g_screen_dead = false;   // a write failed; nothing more is sent
bool g_cursor_hidden = false;
int g_mode_fd = -1;  // the terminal whose settings were changed
struct termios g_saved {};
struct termios g_single_key {};
volatile bool g_started = false;
// Set by the SIGCONT handler, which writes nothing: meanwhile the shell has moved the cursor,
// changed the pen, shown the cursor and maybe dropped the scroll region, so what was last
// sent says nothing of the terminal any more. The writer acts on it between whole sequences.
volatile std::sig_atomic_t g_continued = 0;
// Set with it: the cells may have been changed by others meanwhile, and the console draws
// them again.
volatile std::sig_atomic_t g_lost_cells = 0;
// A refused or cut-short send of the buffer, kept for the next flush to report.
std::optional<FailureKind> g_failure;
ScreenSize g_size = kDefaultScreenSize;
std::array<char, kOutCapacity> g_out{};
std::size_t g_used = 0;
int g_row = 1;  // the terminal's cursor as last sent
int g_col = 1;
int g_pen = kNoPen;  // the attribute the terminal draws in, as last sent

ScreenSize learn_size(int fd) {
  struct winsize ws {};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
    return kDefaultScreenSize;
  return ScreenSize{ws.ws_row, ws.ws_col};
}

// Wholly raw, as cfmakeraw makes it: single keys without echo or signal keys, every input
// byte as typed (no stripping to seven bits, no CR or LF translation, no flow control, a
// break read as a NUL), and every output byte as sent (no OPOST: the writer sends CR and LF
// itself). Eight data bits; one byte is enough for a read.
struct termios single_key_mode(struct termios t) {
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  t.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// Whether this process may use the terminal on fd: it is in the terminal's foreground
// process group. A background job that changed the modes would be stopped for it, or, if it
// ignored that, change the modes of a terminal that the shell owns.
bool in_foreground(int fd) {
  return tcgetpgrp(fd) == getpgrp();
}

bool screen_present() {
  return g_screen_fd >= 0 && !g_screen_dead;
}

// Sends what is queued. A request to end stops the writing at once: what is not sent is
// dropped, and the run ends.
std::optional<FailureKind> screen_flush() {
  if (g_failure) {
    const std::optional<FailureKind> failure = g_failure;
    g_failure.reset();
    return failure;
  }
  if (g_used == 0) return std::nullopt;
  const std::size_t n = g_used;
  g_used = 0;
  if (!screen_present()) return std::nullopt;
  const Result wrote = posix::write_all(g_screen_fd, g_out.data(), n);
  if (wrote.failure == FailureKind::kEndRequested) return wrote.failure;
  // A terminal that takes only part of the bytes has failed as a device.
  if (wrote.failure || wrote.count < n) {
    g_screen_dead = true;
    return FailureKind::kDeviceIo;
  }
  return std::nullopt;
}

// Queues bytes, sending the buffer whenever it fills. Once a send failed, or a request to end
// cut it short, nothing more is queued until the next flush has reported it.
void put(std::string_view bytes) {
  if (!screen_present() || g_failure) return;
  while (!bytes.empty()) {
    if (g_used == g_out.size()) {
      if (const auto failure = screen_flush()) {
        g_failure = failure;
        return;
      }
    }
    const std::size_t part = std::min(bytes.size(), g_out.size() - g_used);
    bytes.copy(g_out.data() + g_used, part);
    g_used += part;
    bytes.remove_prefix(part);
  }
}

// Blanks over n cells of a row, as far as the painted columns reach.
void put_blanks(int n) {
  static constexpr std::string_view kBlanks =
      "                                                                ";
  n = std::min(n, kMaxPaintedCols);
  while (n > 0) {
    const std::size_t part = std::min<std::size_t>(static_cast<std::size_t>(n), kBlanks.size());
    put(kBlanks.substr(0, part));
    n -= static_cast<int>(part);
  }
}

void put_format(const char* format, int a, int b = 0) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, format, a, b);
  put(std::string_view(buf, static_cast<std::size_t>(n)));
}

// SGR colour code of a PC text colour: 0-7 map to base + 0..7, 8-15 to bright + 0..7. The PC
// numbers blue 1 and red 4 where the terminal numbers them 4 and 1 (and cyan and brown alike).
int sgr_colour(int colour, int base, int bright) {
  constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (colour < 8 ? base : bright) + kAnsiOfPc[colour & 7];
}

void pen(std::uint8_t attribute) {
  if (g_pen == attribute) return;
  put_format(vt::kPenFormat,
             sgr_colour(attribute & 0x0F, vt::kSgrForeground, vt::kSgrBrightForeground),
             sgr_colour((attribute >> 4) & 0x07, vt::kSgrBackground, vt::kSgrBackground));
  g_pen = attribute;
}

void move_to(int row, int col) {
  if (row == g_row && col == g_col) return;
  put_format(vt::kCursorFormat, row, col);
  g_row = row;
  g_col = col;
}

// Whether the text area is a single row. A scroll region of one row is refused by VT
// terminals, so that text area is scrolled by blanking its row instead of by a line feed.
bool one_row_text_area() {
  return g_size.rows - 1 < 2;
}

void set_scroll_region() {
  if (one_row_text_area()) {
    put(vt::kWholeScreenRegion);  // no line feed is sent: any valid region does
  } else {
    put_format(vt::kScrollRegionFormat, g_size.rows - 1);
  }
  g_row = 1;  // setting the region homes the cursor
  g_col = 1;
}

void hide_cursor() {
  if (g_cursor_hidden) return;
  put(vt::kHideCursor);
  g_cursor_hidden = true;
}

// Called at the start of every screen operation, so that nothing lands inside a sequence.
// Some terminals drop the scroll region when their window is resized: set it again. After a
// continue, the cursor is hidden again and the region set again, which homes the cursor, and
// the pen is forgotten, so the next move and colour are sent whatever was sent before.
void catch_up() {
  const bool continued = posix::clear_continued();
  if (continued) {
    g_pen = kNoPen;
    g_cursor_hidden = false;
    hide_cursor();
  }
  if (posix::clear_resize() || continued) set_scroll_region();
}

void screen_start(const Streams& streams) {
  if (g_started) return;
  if (streams.out_is_console) {
    g_screen_fd = static_cast<int>(streams.out);
  } else {
    g_screen_fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    g_screen_owned = g_screen_fd >= 0;
    if (g_screen_owned && !in_foreground(g_screen_fd)) {
      ::close(g_screen_fd);
      g_screen_fd = -1;
      g_screen_owned = false;
    }
  }
  g_mode_fd = streams.in_is_console ? static_cast<int>(streams.in) : g_screen_fd;
  g_screen_dead = false;
  if (g_mode_fd >= 0 && tcgetattr(g_mode_fd, &g_saved) == 0) {
    g_single_key = single_key_mode(g_saved);
    // TCSANOW, not TCSAFLUSH: keys typed ahead must survive.
    tcsetattr(g_mode_fd, TCSANOW, &g_single_key);
  } else {
    g_mode_fd = -1;
  }
  g_size = usable_size(g_screen_fd >= 0 ? learn_size(g_screen_fd) : kDefaultScreenSize);
  g_row = 1;
  g_col = 1;
  g_pen = kNoPen;
  g_cursor_hidden = false;
  g_started = true;
}

void screen_clear(std::uint8_t attribute) {
  // The clear hides the cursor and sets the pen and region itself; a continue noted before it
  // only means the cursor must be hidden again. One noted during it is acted on next time.
  if (posix::clear_continued()) g_cursor_hidden = false;
  hide_cursor();
  g_pen = kNoPen;  // the terminal's pen is not known until it is sent
  pen(attribute);
  set_scroll_region();
  put(vt::kEraseScreen);
  // Erasing alone leaves the terminal's default background where it lacks colour erase.
  const int painted_rows = std::min(g_size.rows, kMaxPaintedRows);
  for (int r = 1; r <= painted_rows; ++r) {
    put_format(vt::kCursorFormat, r, 1);
    put_blanks(g_size.cols);
  }
  put(vt::kHome);
  g_row = 1;
  g_col = 1;
  posix::clear_resize();  // the region was just set for the current screen, and every cell drawn
}

void screen_write(int row, int col, std::string_view text, std::uint8_t attribute) {
  catch_up();
  move_to(row, col);
  pen(attribute);
  put(text);
  g_col += static_cast<int>(text.size());
}

void screen_scroll(std::uint8_t attribute) {
  catch_up();
  const int last = g_size.rows - 1;
  move_to(last, 1);
  // At the region's last row a line feed scrolls the region up by one; a text area of one
  // row scrolls by becoming blanks.
  if (!one_row_text_area()) put(vt::kLineFeed);
  pen(attribute);
  put_blanks(g_size.cols);
  put("\r");
  g_col = 1;
}

void screen_place_cursor(int row, int col) {
  catch_up();
  move_to(row, col);
}

void screen_hand_back() {
  if (!g_started) return;
  g_started = false;
  if (screen_present()) {
    // Ending on a request: what waits in the terminal's output queue is thrown away, so the
    // hand-back reaches it without waiting for a reader.
    if (requests().pending() != 0) {
      g_used = 0;
      tcflush(g_screen_fd, TCOFLUSH);
    }
    put(vt::kHandBack);
    // Nothing is left to report a failure to at this point; a dead screen just stays dead.
    (void)screen_flush();
  }
  g_used = 0;
  g_failure.reset();
  // A run moved to the background meanwhile is stopped here until it is in the foreground
  // again, and then restores the modes; a signal on the way only repeats the call.
  if (g_mode_fd >= 0) {
    while (tcsetattr(g_mode_fd, TCSANOW, &g_saved) != 0 && errno == EINTR) {
    }
  }
  if (g_screen_owned) ::close(g_screen_fd);
  g_screen_fd = -1;
  g_mode_fd = -1;
  g_screen_owned = false;
}

class PosixScreen final : public Screen {
 public:
  ScreenSize size() const override { return g_size; }
  void clear(std::uint8_t attribute) override { screen_clear(attribute); }
  void write(int row, int col, std::string_view text, std::uint8_t attribute) override {
    screen_write(row, col, text, attribute);
  }
  void scroll(std::uint8_t attribute) override { screen_scroll(attribute); }
  void place_cursor(int row, int col) override { screen_place_cursor(row, col); }
  std::optional<FailureKind> flush() override { return screen_flush(); }
  // The window may have been resized while the shell had it: the screen takes the size it
  // has now, which the console then draws at.
  bool cells_lost() override {
    if (g_lost_cells == 0) return false;
    g_lost_cells = 0;
    if (!screen_present()) return false;
    g_size = usable_size(learn_size(g_screen_fd));
    return true;
  }
  void hand_back() override { screen_hand_back(); }
};

}  // namespace

Screen& posix::start_screen(const Streams& streams) {
  static PosixScreen screen;
  screen_start(streams);
  return screen;
}

namespace posix {

void terminal_emergency_restore() {
  if (!g_started) return;
  if (g_screen_fd >= 0 && !g_screen_dead) {
    ssize_t unused = ::write(g_screen_fd, vt::kHandBack.data(), vt::kHandBack.size());
    (void)unused;  // a signal handler has no one to tell
  }
  if (g_mode_fd >= 0) tcsetattr(g_mode_fd, TCSANOW, &g_saved);
}

void terminal_reapply_mode() {
  if (!g_started) return;
  g_continued = 1;
  g_lost_cells = 1;
  if (g_mode_fd >= 0) tcsetattr(g_mode_fd, TCSANOW, &g_single_key);
}

bool clear_continued() {
  if (g_continued == 0) return false;
  g_continued = 0;
  return true;
}

}  // namespace posix
}  // namespace host
