// List writer.
#include "convert/list_writer.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "host/failure.hpp"

namespace convert {
namespace {

// Closes fd, and signals the failure that made the file be given up.
[[noreturn]] void give_up(host::System& sys, int fd, host::FailureKind kind, host::Site site) {
  sys.close(fd);
  host::signal_failure(kind, site);
}

}  // namespace

void ListWriter::open(const char* path) {
  // Non-blocking only for the opening, so a FIFO without a reader fails instead of hanging.
  const int fd = sys_.open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) host::signal_failure(host::kind_from_errno(errno), host::Site::kOpenList);
  struct stat st {};
  if (sys_.fcntl_setfl(fd, O_WRONLY) != 0 || sys_.fstat(fd, &st) != 0) {
    give_up(sys_, fd, host::kind_from_errno(errno), host::Site::kOpenList);
  }
  fd_ = fd;
  regular_ = S_ISREG(st.st_mode);
  cut_pending_ = true;
  used_ = 0;
}

void ListWriter::cut(int fd) {
  if (!cut_pending_) return;
  cut_pending_ = false;
  if (regular_ && sys_.ftruncate(fd, 0) != 0) {
    host::signal_failure(host::kind_from_errno(errno), host::Site::kCutList);
  }
}

// Writes the buffer as one block. The buffer counts as empty from the moment the write
// begins, so its bytes are never written twice. A block that a full disk takes only in part
// closes the file at once.
void ListWriter::write_out(int fd) {
  const std::size_t n = used_;
  used_ = 0;
  if (n == 0) return;
  if (host::write_all(sys_, fd, buffer_, n) == n) return;
  const host::FailureKind kind = host::kind_from_errno(errno);
  if (kind == host::FailureKind::kDiskFull && fd_ == fd) {
    fd_ = -1;
    give_up(sys_, fd, kind, host::Site::kWriteList);
  }
  host::signal_failure(kind, host::Site::kWriteList);
}

// The part of put that fills the buffer, writes it out, and goes on.
void ListWriter::put_across(const char* bytes, std::size_t n) {
  while (n > 0) {
    if (used_ == kBlockSize) {
      cut(fd_);
      write_out(fd_);
    }
    const std::size_t room = kBlockSize - used_;
    const std::size_t take = n < room ? n : room;
    std::memcpy(buffer_ + used_, bytes, take);
    used_ += take;
    bytes += take;
    n -= take;
  }
}

void ListWriter::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  try {
    cut(fd);
    write_out(fd);
  } catch (const host::Failure& failure) {
    give_up(sys_, fd, failure.kind(), failure.site());
  }
  if (sys_.close(fd) != 0 && errno != EINTR) {
    host::signal_failure(host::kind_from_errno(errno), host::Site::kCloseList);
  }
}

}  // namespace convert
