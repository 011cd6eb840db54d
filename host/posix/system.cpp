// The POSIX host's files: descriptors, fstat identities, an flock hold on the list, and the
// case search of the names that the operator typed.
#include "host/posix/system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix/case_search.hpp"
#include "host/posix/failure_codes.hpp"
#include "host/posix/io.hpp"
#include "host/posix/names.hpp"
#include "host/common/requests.hpp"

namespace host {
namespace {

Result refused(int err) {
  return {posix::kind_of_errno(err)};
}

Result opened(int fd) {
  Result r;
  r.handle = fd;
  return r;
}

// Gives up a descriptor that was opened but cannot be used, with the reason.
Result give_up(int fd, FailureKind kind) {
  ::close(fd);
  return {kind};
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
    if (poll(nullptr, 0, kLeasePollMs) < 0 && errno == EINTR && requests().cut_calls()) {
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

// The real lookups of the case search.
class DiskLookups final : public posix::Lookups {
 public:
  bool exists(const char* path) override {
    struct stat st {};
    return lstat(path, &st) == 0;
  }

  bool list_directory(const char* dir, posix::NameVisitor& each) override {
    DIR* d = opendir(dir);
    if (d == nullptr) return false;
    while (const dirent* e = readdir(d)) each.name(e->d_name);
    closedir(d);
    return true;
  }
};

class PosixSystem final : public System {
 public:
  Result resolve(std::string_view typed, Path& out) override {
    if (is_bad_posix_name(typed)) return {FailureKind::kBadFileName};
    DiskLookups disk;
    return posix::case_search(disk, typed, out, PATH_MAX < kMaxPath ? PATH_MAX : kMaxPath);
  }

  FileType type_of_name(const char* path) override {
    struct stat st {};
    if (::stat(path, &st) != 0) return FileType::kUnknown;
    if (posix::type_of_mode(st.st_mode) == FileType::kDevice) return FileType::kDevice;
    return FileType::kUnknown;  // the open file's own type is what counts
  }

  Result open_read(const char* path) override {
    int fd = -1;
    // A FIFO without a writer blocks the opening; a request to end cuts it short, and any
    // other signal only repeats it.
    while ((fd = ::open(path, O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
      if (requests().cut_calls()) return {FailureKind::kEndRequested};
    }
    if (fd < 0) return refused(errno);
    return opened(fd);
  }

  Result open_list(const char* name) override {
    const int fd = open_list_fd(name);
    if (fd < 0 && errno == EINTR && requests().cut_calls()) {
      return {FailureKind::kEndRequested};
    }
    if (fd < 0) return refused(errno);
    struct stat st {};
    // Blocking from here on: writes wait for room as on any descriptor.
    if (fstat(fd, &st) != 0 || fcntl(fd, F_SETFL, O_WRONLY) != 0) {
      return give_up(fd, posix::kind_of_errno(errno));
    }
    // The hold that a second run meets, taken before anything is cut. A list that another
    // run holds is refused as a sharing violation would be.
    if (S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      return give_up(
          fd, err == EWOULDBLOCK ? FailureKind::kPermissionDenied : posix::kind_of_errno(err));
    }
    return opened(fd);
  }

  // The same file is the same device and inode, whatever the name and links.
  bool is_same_file(Handle h, const char* list_name) override {
    struct stat open_file {};
    struct stat list {};
    if (fstat(static_cast<int>(h), &open_file) != 0 || ::stat(list_name, &list) != 0) {
      return false;
    }
    return open_file.st_dev == list.st_dev && open_file.st_ino == list.st_ino;
  }

  FileType type_of(Handle h) override { return posix::type_of_fd(static_cast<int>(h)); }

  Result read(Handle h, void* buf, std::size_t n) override {
    return posix::read_some(static_cast<int>(h), buf, n);
  }

  Result write(Handle h, const void* buf, std::size_t n) override {
    return posix::write_all(static_cast<int>(h), buf, n);
  }

  Result cut(Handle h) override {
    if (ftruncate(static_cast<int>(h), 0) != 0) return {posix::kind_of_errno(errno)};
    return {};
  }

  Result close(Handle h) override {
    // On Linux the descriptor is gone after any close, EINTR included; it is never retried.
    if (::close(static_cast<int>(h)) == 0 || errno == EINTR) return {};
    return {posix::kind_of_errno(errno)};
  }
};

}  // namespace

System& posix::system() {
  static PosixSystem system;
  return system;
}

}  // namespace host
