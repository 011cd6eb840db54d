// The POSIX host's files: descriptors, fstat identities, an flock hold on the list, and the
// directory lookups of path resolution.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "host/name_rules.hpp"
#include "host/posix_io.hpp"
#include "host/signals.hpp"
#include "host/system.hpp"

namespace host {
namespace {

FileId id_of(const struct stat& st) {
  return FileId{static_cast<std::uint64_t>(st.st_dev), 0, static_cast<std::uint64_t>(st.st_ino)};
}

Opened refused(int err) {
  return {kNoHandle, posix::kind_of_errno(err)};
}

// Gives up a descriptor that was opened but cannot be used, with the reason.
Opened give_up(int fd, FailureKind kind) {
  ::close(fd);
  return {kNoHandle, kind};
}

// The list again, for writing, after a non-blocking open met a lease that another process
// holds on it: a blocking open waits while the lease is given up, as every other writer's
// does. It goes through an O_PATH descriptor, which neither breaks a lease nor waits for a
// FIFO's reader, and only when that is a regular file; reopening that very file through
// /proc keeps a FIFO put at the path meanwhile from being met by a blocking open. Any other
// kind of file keeps the first refusal. -1 with errno when the list cannot be opened.
int open_after_lease(const std::string& path, int refusal) {
  // The O_PATH descriptor, closed on every way out, errno kept for the caller.
  struct Place {
    int fd;
    ~Place() {
      const int err = errno;
      if (fd >= 0) ::close(fd);
      errno = err;
    }
  };
  const Place where{::open(path.c_str(), O_PATH | O_CLOEXEC)};
  if (where.fd < 0) return -1;
  struct stat st {};
  if (fstat(where.fd, &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = refusal;
    return -1;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(where.fd);
  int fd = -1;
  // A request to end cuts the wait short; any other signal restarts it.
  while ((fd = ::open(self.c_str(), O_WRONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
    check_termination();
  }
  return fd;
}

// Opens the list for writing. Non-blocking, so that a FIFO without a reader is refused at
// once (ENXIO) instead of hanging the run; a lease on a regular file refuses such an open
// with EWOULDBLOCK, after the kernel has asked its holder to give it up.
int open_list_fd(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd >= 0 || (errno != EWOULDBLOCK && errno != EAGAIN)) return fd;
  return open_after_lease(path, errno);
}

class PosixSystem final : public System {
 public:
  Opened open_read(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return refused(errno);
    struct stat st {};
    if (fstat(fd, &st) != 0) return give_up(fd, posix::kind_of(errno, fd));
    if (S_ISDIR(st.st_mode)) return give_up(fd, FailureKind::kPathFileAccess);
    return {fd, std::nullopt};
  }

  Opened open_list(const std::string& path) override {
    const int fd = open_list_fd(path);
    if (fd < 0) return refused(errno);
    struct stat st {};
    // Blocking from here on: writes wait for room as on any descriptor.
    if (fstat(fd, &st) != 0 || fcntl(fd, F_SETFL, O_WRONLY) != 0) {
      return give_up(fd, posix::kind_of(errno, fd));
    }
    // The hold that a second run meets, taken before anything is cut. A list that another
    // run holds is refused as a sharing violation would be.
    if (S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      return give_up(
          fd, err == EWOULDBLOCK ? FailureKind::kPermissionDenied : posix::kind_of_errno(err));
    }
    return {fd, std::nullopt};
  }

  Moved read(Handle h, void* buf, std::size_t n) override {
    return posix::read_some(static_cast<int>(h), buf, n);
  }

  Moved write(Handle h, const void* buf, std::size_t n) override {
    return posix::write_all(static_cast<int>(h), buf, n);
  }

  std::optional<FailureKind> cut(Handle h) override {
    const int fd = static_cast<int>(h);
    struct stat st {};
    if (fstat(fd, &st) != 0) return posix::kind_of(errno, fd);
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    if (ftruncate(fd, 0) != 0) return posix::kind_of(errno, fd);
    return std::nullopt;
  }

  std::optional<FailureKind> close(Handle h) override {
    const int fd = static_cast<int>(h);
    struct stat st {};
    const bool device = fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
    // On Linux the descriptor is gone after any close, EINTR included; it is never retried.
    if (::close(fd) == 0 || errno == EINTR) return std::nullopt;
    return device ? FailureKind::kDeviceIo : posix::kind_of_errno(errno);
  }

  std::optional<FileId> identity(Handle h) override {
    struct stat st {};
    if (fstat(static_cast<int>(h), &st) != 0) return std::nullopt;
    return id_of(st);
  }

  std::optional<FileId> identity_of(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return id_of(st);
  }

  bool exists(const std::string& path) override {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
  }

  bool list_directory(const std::string& dir,
                      const std::function<void(std::string_view)>& each) override {
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
    if (!d) return false;
    while (const dirent* e = readdir(d.get())) each(e->d_name);
    return true;
  }

  bool names_ignore_case() const override { return false; }
  bool is_bad_name(std::string_view text) const override { return is_bad_posix_name(text); }
  std::size_t max_path() const override { return PATH_MAX; }
};

}  // namespace

System& real_system() {
  static PosixSystem system;
  return system;
}

}  // namespace host
