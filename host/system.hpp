// The host's file calls, behind one seam so that tests can inject faults (a short write,
// ENOSPC, EIO) that a real disk cannot easily be made to produce.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace host {

// Each call behaves as its POSIX namesake: -1 and errno on failure.
class System {
 public:
  virtual ~System() = default;
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t read(int fd, void* buf, std::size_t n) = 0;
  virtual ssize_t write(int fd, const void* buf, std::size_t n) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;
  virtual int close(int fd) = 0;
  virtual int fstat(int fd, struct stat* st) = 0;
  virtual int stat(const char* path, struct stat* st) = 0;
  virtual int fcntl_setfl(int fd, int flags) = 0;
};

// The real system calls.
System& real_system();

// Writes all n bytes, retrying short writes and EINTR. Returns the bytes written; when that
// is less than n, errno tells why.
std::size_t write_all(System& sys, int fd, const void* buf, std::size_t n);

// Reads up to n bytes, retrying EINTR. Returns -1 with errno on failure.
ssize_t read_some(System& sys, int fd, void* buf, std::size_t n);

}  // namespace host
