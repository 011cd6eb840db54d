// Terminal ownership: the saved settings live here, in one place, together with the
// buffered writer for the screen and the restore that every end of the run reaches.
#include "host/terminal.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/failure.hpp"
#include "host/system.hpp"
#include "host/vt.hpp"

namespace host {
namespace {

constexpr ScreenSize kDefaultSize{25, 80};

// What the emergency restore sends: whole-screen region (cursor kept), default rendition,
// cursor shown.
constexpr char kEmergencyRestore[] = "\x1b" "7" "\x1b[r" "\x1b" "8" "\x1b[0m" "\x1b[?25h";

int g_screen_fd = -1;      // where screen output goes
bool g_screen_owned = false;  // g_screen_fd is /dev/tty, opened here
bool g_screen_dead = false;   // a write failed; nothing more is sent
int g_mode_fd = -1;        // the terminal whose settings were changed
struct termios g_saved {};
struct termios g_single_key {};
volatile bool g_started = false;
ScreenSize g_size = kDefaultSize;
std::string g_out;

ScreenSize learn_size(int fd) {
  struct winsize ws {};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return kDefaultSize;
  return ScreenSize{ws.ws_row, ws.ws_col};
}

// Single keys, no echo, no signal keys, no flow control, CR kept as CR; one byte is enough.
struct termios single_key_mode(struct termios t) {
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace

void terminal_start(bool stdin_is_tty, bool stdout_is_tty, bool controlling_terminal) {
  if (g_started) return;
  if (stdout_is_tty) {
    g_screen_fd = STDOUT_FILENO;
  } else if (controlling_terminal) {
    g_screen_fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    g_screen_owned = g_screen_fd >= 0;
  }
  g_mode_fd = stdin_is_tty ? STDIN_FILENO : g_screen_fd;
  g_screen_dead = false;
  if (g_mode_fd >= 0 && tcgetattr(g_mode_fd, &g_saved) == 0) {
    g_single_key = single_key_mode(g_saved);
    // TCSANOW, not TCSAFLUSH: keys typed ahead must survive.
    tcsetattr(g_mode_fd, TCSANOW, &g_single_key);
  } else {
    g_mode_fd = -1;
  }
  g_size = g_screen_fd >= 0 ? learn_size(g_screen_fd) : kDefaultSize;
  if (g_size.rows < 2) g_size.rows = 2;  // the text area needs a row above the bottom row
  g_started = true;
}

bool screen_present() { return g_screen_fd >= 0 && !g_screen_dead; }

ScreenSize screen_size() { return g_size; }

void screen_put(std::string_view bytes) {
  if (screen_present()) g_out.append(bytes);
}

void screen_flush() {
  if (g_out.empty()) return;
  const std::size_t n = g_out.size();
  const std::size_t done = write_all(real_system(), g_screen_fd, g_out.data(), n);
  g_out.clear();
  if (done < n) {
    const int err = errno;
    g_screen_dead = true;
    signal_failure(err == ENOSPC ? FailureKind::kDeviceIo : kind_from_errno(err),
                   Site::kConsoleFlush);
  }
}

void terminal_stop() {
  if (!g_started) return;
  g_started = false;
  if (screen_present()) {
    g_out.append(vt::kSaveCursor);
    g_out.append(vt::kWholeScreenRegion);
    g_out.append(vt::kRestoreCursor);
    g_out.append(vt::kDefaultRendition);
    g_out.append(vt::kShowCursor);
    // Nothing is left to report a failure to at this point; a dead screen just stays dead.
    write_all(real_system(), g_screen_fd, g_out.data(), g_out.size());
  }
  g_out.clear();
  if (g_mode_fd >= 0) tcsetattr(g_mode_fd, TCSANOW, &g_saved);
  if (g_screen_owned) ::close(g_screen_fd);
  g_screen_fd = -1;
  g_mode_fd = -1;
  g_screen_owned = false;
}

int terminal_mode_fd() { return g_mode_fd; }

void terminal_emergency_restore() {
  if (!g_started) return;
  if (g_screen_fd >= 0 && !g_screen_dead) {
    ssize_t unused = ::write(g_screen_fd, kEmergencyRestore, sizeof kEmergencyRestore - 1);
    (void)unused;  // a signal handler has no one to tell
  }
  if (g_mode_fd >= 0) tcsetattr(g_mode_fd, TCSANOW, &g_saved);
}

void terminal_reapply_mode() {
  if (!g_started) return;
  if (g_mode_fd >= 0) tcsetattr(g_mode_fd, TCSANOW, &g_single_key);
  if (g_screen_fd >= 0 && !g_screen_dead) {
    ssize_t unused = ::write(g_screen_fd, vt::kHideCursor.data(), vt::kHideCursor.size());
    (void)unused;
  }
}

}  // namespace host
