// The POSIX host's files: descriptors, fstat identities, an flock hold on the list, and the
// directory lookups of path resolution.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix/io.hpp"
#include "host/posix/names.hpp"
#include "host/system.hpp"

namespace host {
namespace {

Opened refused(int err) {
  return {kNoHandle, posix::kind_of_errno(err)};
}

// Gives up a descriptor that was opened but cannot be used, with the reason.
Opened give_up(int fd, FailureKind kind) {
  ::close(fd);
  return {kNoHandle, kind};
}

// The list again, for writing, after a non-blocking open met a lease that another process
// holds on it. The kernel has asked the holder to give the lease up, and breaks it itself once
// the system's lease-break time has passed; the same non-blocking open is repeated every
// kLeasePollMs until then, so the run waits as every other writer does. No opening here can
// block: a FIFO put at the path meanwhile is refused at once, as it would be at the first
// opening, and so is any other kind of file, which keeps the first refusal. A request to end
// cuts the wait short (EINTR). -1 with errno when the list cannot be opened.
int open_after_lease(const char* path, int refusal) {
  constexpr int kLeasePollMs = 10;
  for (;;) {
    struct stat st {};
    if (::stat(path, &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
      errno = refusal;
      return -1;
    }
    const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || (errno != EWOULDBLOCK && errno != EAGAIN)) return fd;
    if (poll(nullptr, 0, kLeasePollMs) < 0 && errno == EINTR && posix::request_cuts_calls()) {
      return -1;
    }
  }
}

// Opens the list for writing. Non-blocking, so that a FIFO without a reader is refused at
// once (ENXIO) instead of hanging the run; a lease on a regular file refuses such an open
// with EWOULDBLOCK, after the kernel has asked its holder to give it up.
int open_list_fd(const char* path) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd >= 0 || (errno != EWOULDBLOCK && errno != EAGAIN)) return fd;
  return open_after_lease(path, errno);
}

class PosixSystem final : public System {
 public:
  Opened open_read(const char* path) override {
    // PWRD names a file or a pipe, never a device: a terminal, a serial line or /dev/zero
    // would block the run or feed it for ever. A device is refused before it is opened, as
    // its opening alone may wait (a serial line waits for its carrier).
    struct stat named {};
    if (::stat(path, &named) == 0 && S_ISCHR(named.st_mode)) {
      return {kNoHandle, FailureKind::kBadFileName};
    }
    int fd = -1;
    // A FIFO without a writer blocks the opening; a request to end cuts it short, and any
    // other signal only repeats it.
    while ((fd = ::open(path, O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
      if (posix::request_cuts_calls()) return {kNoHandle, std::nullopt, true};
    }
    if (fd < 0) return refused(errno);
    struct stat st {};
    if (fstat(fd, &st) != 0) return give_up(fd, posix::kind_of(errno, fd));
    if (S_ISDIR(st.st_mode)) return give_up(fd, FailureKind::kPathFileAccess);
    if (S_ISCHR(st.st_mode)) return give_up(fd, FailureKind::kBadFileName);
    return {fd, std::nullopt};
  }

  Opened open_list(const char* path) override {
    const int fd = open_list_fd(path);
    if (fd < 0 && errno == EINTR && posix::request_cuts_calls()) {
      return {kNoHandle, std::nullopt, true};
    }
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

  // The same file is the same device and inode, whatever the name and links.
  bool is_same_file(Handle h, const char* list_path) override {
    struct stat open_file {};
    struct stat list {};
    if (fstat(static_cast<int>(h), &open_file) != 0 || ::stat(list_path, &list) != 0) {
      return false;
    }
    return open_file.st_dev == list.st_dev && open_file.st_ino == list.st_ino;
  }

  bool exists(const char* path) override {
    struct stat st {};
    return lstat(path, &st) == 0;
  }

  bool list_directory(const char* dir, NameVisitor& each) override {
    DIR* d = opendir(dir);
    if (d == nullptr) return false;
    while (const dirent* e = readdir(d)) each.name(e->d_name);
    closedir(d);
    return true;
  }

  Names names() const override { return Names::kCaseSearch; }
  bool is_bad_name(std::string_view text) const override { return is_bad_posix_name(text); }
  std::size_t max_path() const override { return PATH_MAX; }
};

}  // namespace

System& real_system() {
  static PosixSystem system;
  return system;
}

}  // namespace host
