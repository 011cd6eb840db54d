// The process on POSIX: the shell has split the command line into words, the standard
// streams are descriptors 0 and 1, and a request to end is a terminating signal.
#include "host/posix/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "host/common/byte_keyboard.hpp"
#include "host/common/requests.hpp"
#include "host/posix/keyboard.hpp"
#include "host/posix/screen.hpp"
#include "host/posix/signals.hpp"
#include "host/posix/system.hpp"
#include "host/seam/host.hpp"

namespace host {
namespace {

class PosixProcess final : public Process {
 public:
  std::optional<FailureKind> pause(int ms) override {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      if (poll(nullptr, 0, static_cast<int>(left.count())) == 0) return std::nullopt;
      if (requests().cut_calls()) return FailureKind::kEndRequested;
    }
  }
  void hold_requests(bool hold) override { requests().hold(hold); }
  int pending_request() override { return requests().pending(); }
  [[noreturn]] void end(int request) override {
    posix::give_back_signals();
    if (request != 0) posix::die_of(request);
    std::exit(0);
  }
};

std::string g_tail;

// The shell hands over words, not the raw tail: they are joined again by one blank.
std::string_view command_tail(int argc, char** argv) {
  g_tail.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) g_tail += ' ';
    g_tail += argv[i];
  }
  return g_tail;
}

// A terminal is the console only for the terminal's foreground process group: a job in the
// background neither changes its modes nor draws on it.
bool is_console(int fd) {
  return isatty(fd) == 1 && tcgetpgrp(fd) == getpgrp();
}

// Puts at fd the read end of a pipe whose write end is closed: reads give 0 bytes and writes
// EBADF, as on the closed stream itself. False when no pipe can be made.
bool hold_with_pipe(int fd) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  ::close(ends[1]);
  if (ends[0] != fd) {
    dup2(ends[0], fd);
    ::close(ends[0]);
  }
  return true;
}

// Standard output is the console only where it can be written: a terminal opened for reading
// only (1</dev/tty) takes no text, so it is redirected output whose writes fail, as a closed
// standard output is, and the run ends by itself instead of waiting for a key.
bool can_write(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

// A closed descriptor 0, 1 or 2 would be the number that the next open takes, so /dev/tty or
// the list would become standard input or output. Each closed one gets /dev/null instead,
// opened so that it behaves as the closed stream would: input that has ended (a read gives
// 0 bytes), output whose every write fails (opened for reading only, a write gives EBADF),
// and error output that takes everything. Each open takes the lowest free number, which is
// the stream's own, since the ones before it are open by then. Where /dev/null cannot be
// opened (a /dev that holds only tty), the read end of an emptied pipe holds the number
// instead, error output's too. A number that nothing can hold ends the process at once, with
// status 0, before it has shown or touched anything: a run would write to the wrong file.
void posix::keep_standard_streams() {
  struct Stream {
    int fd;
    int flags;
  };
  for (const Stream s : {Stream{STDIN_FILENO, O_RDONLY}, Stream{STDOUT_FILENO, O_RDONLY},
                         Stream{STDERR_FILENO, O_WRONLY}}) {
    if (fcntl(s.fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int fd = ::open("/dev/null", s.flags);
    if (fd < 0) {
      if (!hold_with_pipe(s.fd)) std::_Exit(0);
      continue;
    }
    if (fd > s.fd) {
      dup2(fd, s.fd);
      ::close(fd);
    }
  }
}

namespace {

Streams standard_streams() {
  return Streams{STDIN_FILENO, STDOUT_FILENO, is_console(STDIN_FILENO),
                 is_console(STDOUT_FILENO) && can_write(STDOUT_FILENO)};
}

}  // namespace

Host start(int argc, char** argv) {
  static PosixProcess process;
  posix::keep_standard_streams();
  posix::claim_signals();
  const Streams streams = standard_streams();
  System& sys = posix::system();
  Screen& screen = posix::start_screen(streams);
  Keyboard& keyboard = streams.in_is_console ? posix::start_keyboard(sys, streams.in)
                                             : byte_keyboard(sys, streams.in);
  return Host{sys, screen, keyboard, process, streams, command_tail(argc, argv)};
}

}  // namespace host
