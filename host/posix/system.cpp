// The POSIX host's files: descriptors, fstat identities, an flock and a record lock on the
// list, and the case search of the names that the operator typed.
#include "host/posix/system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "host/common/requests.hpp"
#include "host/posix/case_search.hpp"
#include "host/posix/failure_codes.hpp"
#include "host/posix/io.hpp"
#include "host/posix/names.hpp"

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
// cuts the wait short (EINTR). follow: whether a final link is followed. -1 with errno when
// the list cannot be opened.
int open_after_lease(const char* path, bool follow, int refusal) {
  constexpr int kLeasePollMs = 10;
  for (;;) {
    struct stat st {};
    if ((follow ? ::stat(path, &st) : lstat(path, &st)) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
      errno = refusal;
      return -1;
    }
    const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd >= 0 || (errno != EWOULDBLOCK && errno != EAGAIN)) return fd;
    if (poll(nullptr, 0, kLeasePollMs) < 0 && errno == EINTR && requests().cut_calls()) {
      return -1;
    }
  }
}

// Opens the list for writing. Non-blocking, so that a FIFO without a reader is refused at
// once (ENXIO) instead of hanging the run; a lease on a regular file refuses such an open
// with EWOULDBLOCK, after the kernel has asked its holder to give it up.
int open_list_once(const char* path, bool follow) {
  const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
  const int fd = ::open(path, flags, 0666);
  if (fd >= 0 || (errno != EWOULDBLOCK && errno != EAGAIN)) return fd;
  return open_after_lease(path, follow, errno);
}

// Whether the link path, in the current directory, is one that the kernel's protected_symlinks
// rule would not follow: in a sticky directory that everyone may write, a link whose owner is
// neither the directory's owner nor the user running the tool. Such a link may have been
// planted by another user to make the run write where that user cannot.
bool is_planted_link(const char* path) {
  struct stat link {};
  struct stat dir {};
  if (lstat(path, &link) != 0 || !S_ISLNK(link.st_mode) || ::stat(".", &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != dir.st_uid && link.st_uid != geteuid();
}

// A planted link is refused (EACCES, as the kernel refuses it): looked for before the opening,
// and again when an opening that follows no link meets one, as it may have been planted since.
// Only then is the link followed.
int open_list_fd(const char* path) {
  if (!is_planted_link(path)) {
    const int fd = open_list_once(path, false);
    if (fd >= 0 || errno != ELOOP) return fd;
    if (!is_planted_link(path)) return open_list_once(path, true);
  }
  errno = EACCES;
  return -1;
}

// Whether another process holds a record lock on the open list: one taken with fcntl or lockf,
// as a file server takes for its clients, which an flock does not meet. The list's own lock is
// taken on the open file itself (an open file description lock), so that it lasts until the
// list is closed, whatever else the run closes; it is met by the locks of other processes and
// of other runs. 0, or the errno of the refusal.
int take_record_lock(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;  // l_start 0 and l_len 0: the whole file, however long it grows
#ifdef F_OFD_SETLK
  const int taken = fcntl(fd, F_OFD_SETLK, &whole);
#else
  const int taken = fcntl(fd, F_SETLK, &whole);
#endif
  return taken == 0 ? 0 : errno;
}

// The holds that a second run, or another program, meets, taken before anything is cut: an
// flock, then a record lock. A list that another holds is refused as a sharing violation would
// be. Nothing, or the failure to give.
std::optional<FailureKind> take_holds(int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? FailureKind::kPermissionDenied : posix::kind_of_errno(errno);
  }
  if (const int err = take_record_lock(fd)) {
    return err == EAGAIN || err == EACCES ? FailureKind::kPermissionDenied
                                          : posix::kind_of_errno(err);
  }
  return std::nullopt;
}

bool same_identity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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
    // A disk itself is never the list, as it is never PWRD: its first blocks are not written
    // over. The opening alone changed nothing on it.
    if (S_ISBLK(st.st_mode)) return give_up(fd, FailureKind::kBadFileName);
    if (S_ISREG(st.st_mode)) {
      if (const std::optional<FailureKind> held = take_holds(fd)) return give_up(fd, *held);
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
    return same_identity(open_file, list);
  }

  bool is_same_open_file(Handle h, Handle list) override {
    struct stat open_file {};
    struct stat list_file {};
    if (fstat(static_cast<int>(h), &open_file) != 0 ||
        fstat(static_cast<int>(list), &list_file) != 0) {
      return false;
    }
    return same_identity(open_file, list_file);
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
