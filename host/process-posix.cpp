// The process on POSIX: the shell has split the command line into words, and the standard
// streams are descriptors 0 and 1.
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
