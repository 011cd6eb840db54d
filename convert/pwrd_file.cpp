// PWRD file.
#include "convert/pwrd_file.hpp"

#include <fcntl.h>

#include <cerrno>

#include "host/failure.hpp"
#include "host/signals.hpp"

namespace convert {

void PwrdFile::open(const std::string& path) {
  const int fd = sys_.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    const host::FailureKind kind =
        errno == ENOENT ? host::FailureKind::kFileNotFound : host::kind_from_errno(errno);
    host::signal_failure(kind, host::Site::kOpenPwrd);
  }
  if (sys_.fstat(fd, &st_) != 0 || S_ISDIR(st_.st_mode)) {
    const int err = errno;
    sys_.close(fd);
    host::signal_failure(S_ISDIR(st_.st_mode) ? host::FailureKind::kPathFileAccess
                                              : host::kind_from_errno(err),
                         host::Site::kStatPwrd);
  }
  fd_ = fd;
}

std::size_t PwrdFile::read_block(std::uint8_t* buf, std::size_t cap) {
  host::check_termination();
  const ssize_t n = host::read_some(sys_, fd_, buf, cap);
  if (n < 0) host::signal_failure(host::kind_from_errno(errno), host::Site::kReadPwrd);
  return static_cast<std::size_t>(n);
}

void PwrdFile::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (sys_.close(fd) != 0 && errno != EINTR) {
    host::signal_failure(host::kind_from_errno(errno), host::Site::kClosePwrd);
  }
}

}  // namespace convert
