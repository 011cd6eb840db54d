// The real system calls, and the retry loops that every caller of them shares.
#include "host/system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/signals.hpp"

namespace host {
namespace {

class PosixSystem final : public System {
 public:
  int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  ssize_t read(int fd, void* buf, std::size_t n) override { return ::read(fd, buf, n); }
  ssize_t write(int fd, const void* buf, std::size_t n) override { return ::write(fd, buf, n); }
  int ftruncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
  int close(int fd) override { return ::close(fd); }
  int fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
  int stat(const char* path, struct stat* st) override { return ::stat(path, st); }
  int fcntl_setfl(int fd, int flags) override { return ::fcntl(fd, F_SETFL, flags); }
};

}  // namespace

System& real_system() {
  static PosixSystem system;
  return system;
}

std::size_t write_all(System& sys, int fd, const void* buf, std::size_t n) {
  const char* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = sys.write(fd, p + done, n - done);
    if (w < 0) {
      if (errno == EINTR) {
        check_termination();
        continue;
      }
      return done;
    }
    if (w == 0) {
      errno = ENOSPC;  // a write that takes nothing and reports nothing: the device is full
      return done;
    }
    done += static_cast<std::size_t>(w);
  }
  return done;
}

ssize_t read_some(System& sys, int fd, void* buf, std::size_t n) {
  for (;;) {
    const ssize_t r = sys.read(fd, buf, n);
    if (r >= 0 || errno != EINTR) return r;
    check_termination();
    if (pending_termination() != 0) return -1;  // the ending is closing; stop waiting
  }
}

}  // namespace host
