// The process on POSIX: the shell has split the command line into words, and the standard
// streams are descriptors 0 and 1.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "host/process.hpp"

namespace host {

// The shell hands over words, not the raw tail: they are joined again by one blank.
std::string command_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

// A terminal is the console only for the terminal's foreground process group: a job in the
// background neither changes its modes nor draws on it.
bool is_console(Handle h) {
  const int fd = static_cast<int>(h);
  return isatty(fd) == 1 && tcgetpgrp(fd) == getpgrp();
}

// A closed descriptor 0, 1 or 2 would be the number that the next open takes, so /dev/tty or
// the list would become standard input or output. Each closed one gets /dev/null instead,
// opened so that it behaves as the closed stream would: input that has ended (a read gives
// 0 bytes), output whose every write fails (opened for reading only, a write gives EBADF),
// and error output that takes everything. Each open takes the lowest free number, which is
// the stream's own, since the ones before it are open by then.
void keep_standard_streams() {
  struct Stream {
    int fd;
    int flags;
  };
  for (const Stream s : {Stream{STDIN_FILENO, O_RDONLY}, Stream{STDOUT_FILENO, O_RDONLY},
                         Stream{STDERR_FILENO, O_WRONLY}}) {
    if (fcntl(s.fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int fd = ::open("/dev/null", s.flags);
    if (fd > s.fd) {
      dup2(fd, s.fd);
      ::close(fd);
    }
  }
}

ConsoleStreams standard_streams() {
  return ConsoleStreams{STDIN_FILENO, STDOUT_FILENO, is_console(STDIN_FILENO),
                        is_console(STDOUT_FILENO)};
}

void pause_ms(int ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return;
    if (poll(nullptr, 0, static_cast<int>(left.count())) == 0) return;
  }
}

}  // namespace host
