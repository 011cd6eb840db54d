// File types and the POSIX read and write loops.
#include "host/posix/io.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/common/requests.hpp"
#include "host/posix/failure_codes.hpp"

namespace host::posix {
namespace {

constexpr Result ended(std::size_t done) {
  return {FailureKind::kEndRequested, done};
}

// Waits until fd is ready for events. False when a request to end cut the wait short.
bool wait_ready(int fd, short events) {
  struct pollfd p {
    fd, events, 0
  };
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    if (requests().cut_calls()) return false;
  }
  return true;
}

bool would_block(int err) {
  return err == EAGAIN || err == EWOULDBLOCK;
}

}  // namespace

FileType type_of_mode(mode_t mode) {
  if (S_ISREG(mode)) return FileType::kFile;
  if (S_ISDIR(mode)) return FileType::kDirectory;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileType::kDevice;
  if (S_ISFIFO(mode)) return FileType::kPipe;
  return FileType::kUnknown;
}

FileType type_of_fd(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? type_of_mode(st.st_mode) : FileType::kUnknown;
}

Result read_some(int fd, void* buf, std::size_t n) {
  // A request that came while the run was busy is acted on at its next call, so a long
  // conversion from a file, whose reads never block, ends within a block.
  if (requests().cut_calls()) return ended(0);
  for (;;) {
    const ssize_t r = ::read(fd, buf, n);
    if (r >= 0) return {std::nullopt, static_cast<std::size_t>(r)};
    const int err = errno;
    if (err == EINTR) {
      if (requests().cut_calls()) return ended(0);
      continue;
    }
    if (would_block(err)) {
      if (!wait_ready(fd, POLLIN)) return ended(0);
      continue;
    }
    return {kind_of_errno(err)};
  }
}

Result write_all(int fd, const void* buf, std::size_t n) {
  const char* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  // Only a request that arrives while the write waits cuts it short: one already pending does
  // not, so a line being stored across a block is finished before the run ends on it.
  while (done < n) {
    const ssize_t w = ::write(fd, p + done, n - done);
    if (w < 0) {
      const int err = errno;
      if (err == EINTR) {
        if (requests().cut_calls()) return ended(done);
        continue;
      }
      if (would_block(err)) {
        if (!wait_ready(fd, POLLOUT)) return ended(done);
        continue;
      }
      return {kind_of_errno(err), done};
    }
    done += static_cast<std::size_t>(w);
    // A write that takes nothing and reports nothing, or a file that takes only part: the
    // device took what it could.
    if (w == 0 || (done < n && type_of_fd(fd) == FileType::kFile)) return {std::nullopt, done};
    // A signal that cut the write after some bytes went out: a request to end stops it here.
    if (done < n && requests().cut_calls()) return ended(done);
  }
  return {std::nullopt, done};
}

}  // namespace host::posix
