// The POSIX host's own rules: which errno is which failure kind, what each file is,
// input left non-blocking by an earlier program, the holds on the list (flock, record locks),
// a lease on it, the links and disks it refuses, and standard streams closed at start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "convert/file_rules.hpp"
#include "host/posix/failure_codes.hpp"
#include "host/posix/io.hpp"
#include "host/posix/process.hpp"
#include "host/posix/system.hpp"
#include "scratch_dir.hpp"

namespace {

using core::FailureKind;
using testing_support::ScratchDir;

// Each failure kind as the real call meets it: the errno that the call sets is mapped by the
// host's table, so a wrong row or an errno that the call does not give shows here. Calls that
// need another user's rights or a limit of their own run in a child process.
FailureKind in_child(const std::function<std::optional<FailureKind>()>& call) {
  const pid_t pid = fork();
  if (pid == 0) {
    const std::optional<FailureKind> kind = call();
    _exit(kind ? static_cast<int>(*kind) : 255);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return static_cast<FailureKind>(WIFEXITED(status) ? WEXITSTATUS(status) : 254);
}

// Root may write any file: the refusal is met as the nobody user.
void drop_root() {
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(253);
}

TEST(PosixHost, FailuresOfRealCalls) {
  ScratchDir dir;
  host::System& sys = host::posix::system();
  ScratchDir::write("f", "x");
  ScratchDir::write("ro", "old");
  ASSERT_EQ(chmod("ro", 0444), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(symlink("loop2", "loop1"), 0);
  ASSERT_EQ(symlink("loop1", "loop2"), 0);
  ASSERT_EQ(mkfifo("fifo", 0666), 0);
  const std::string too_long(NAME_MAX + 1, 'a');
  const auto read_of = [&sys](const char* path) {
    const host::Result opened = sys.open_read(path);
    if (opened.failure) return opened.failure;
    char byte;
    const host::Result r = sys.read(opened.handle, &byte, 1);
    sys.close(opened.handle);
    return r.failure;
  };
  const auto write_of = [&sys](int fd) {
    const host::Result r = sys.write(fd, "x", 1);
    ::close(fd);
    return r.failure;
  };
  struct Row {
    const char* name;
    std::function<std::optional<FailureKind>()> call;
    FailureKind kind;
  };
  const Row rows[] = {
      {"a missing file (ENOENT)", [&] { return sys.open_read("nothere").failure; },
       FailureKind::kFileNotFound},
      {"a file as a folder (ENOTDIR)", [&] { return sys.open_read("f/x").failure; },
       FailureKind::kFileNotFound},
      {"a name too long (ENAMETOOLONG)", [&] { return sys.open_read(too_long.c_str()).failure; },
       FailureKind::kFileNotFound},
      {"links in a loop (ELOOP)", [&] { return sys.open_read("loop1").failure; },
       FailureKind::kFileNotFound},
      {"a read-only file as the list (EACCES)",
       [&] {
         return in_child([&] {
           drop_root();
           return sys.open_list("ro").failure;
         });
       },
       FailureKind::kPermissionDenied},
      {"a FIFO list without a reader (ENXIO)", [&] { return sys.open_list("fifo").failure; },
       FailureKind::kDeviceUnavailable},
      {"a device without room (ENOSPC)", [&] { return write_of(::open("/dev/full", O_WRONLY)); },
       FailureKind::kDiskFull},
      {"a file past the size limit (EFBIG)",
       [&] {
         return in_child([&] {
           signal(SIGXFSZ, SIG_IGN);
           const rlimit none{0, 0};
           setrlimit(RLIMIT_FSIZE, &none);
           return write_of(::open("big", O_WRONLY | O_CREAT, 0644));
         });
       },
       FailureKind::kDiskFull},
      {"a read that the device refuses (EIO)", [&] { return read_of("/proc/self/mem"); },
       FailureKind::kDeviceIo},
      {"a write to a file open for reading (EBADF)",
       [&] { return write_of(::open("f", O_RDONLY)); }, FailureKind::kPathFileAccess},
  };
  for (const Row& row : rows) EXPECT_EQ(row.call(), row.kind) << row.name;
}

// The errors that no call here can meet: a quota (EDQUOT) and a read-only mount (EROFS) need
// a file system set up by the administrator; a kernel out of memory (ENOMEM), a drive without
// its medium or with the wrong one (ENOMEDIUM, EMEDIUMTYPE) and a network file system that
// stops answering (ETIMEDOUT) cannot be made on purpose. Their rows are checked as written.
TEST(PosixHost, ErrnoKindsThatNoCallHereMeets) {
  struct Row {
    int err;
    FailureKind kind;
  };
  for (const Row& r :
       {Row{EDQUOT, FailureKind::kDiskFull}, Row{EROFS, FailureKind::kPermissionDenied},
        Row{ENOMEM, FailureKind::kOutOfMemory}, Row{ENOMEDIUM, FailureKind::kDiskNotReady},
        Row{EMEDIUMTYPE, FailureKind::kDiskMedia}, Row{ETIMEDOUT, FailureKind::kDeviceTimeout}}) {
    EXPECT_EQ(host::posix::kind_of_errno(r.err), r.kind) << r.err;
  }
}

// What this host says each open file is, for the tool's rules: a character or block device
// is a device, which has no disk to be full, so /dev/full's ENOSPC is a device error.
TEST(PosixHost, FileTypesForTheRules) {
  ScratchDir dir;
  host::System& sys = host::posix::system();
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_EQ(sys.type_of(full), host::FileType::kDevice);
  EXPECT_EQ(sys.type_of_name("/dev/full"), host::FileType::kDevice);
  EXPECT_EQ(convert::write_whole(sys, full, "x", 1).failure, FailureKind::kDeviceIo);
  ::close(full);
  struct stat st {};
  if (::stat("/dev/loop0", &st) == 0 && S_ISBLK(st.st_mode)) {
    EXPECT_EQ(sys.type_of_name("/dev/loop0"), host::FileType::kDevice);
  }
  const int file = ::open("f", O_WRONLY | O_CREAT, 0644);
  EXPECT_EQ(sys.type_of(file), host::FileType::kFile);
  EXPECT_EQ(sys.type_of_name("f"), host::FileType::kUnknown);  // only a device counts before
  ::close(file);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  EXPECT_EQ(sys.type_of(p[0]), host::FileType::kPipe);
  ::close(p[0]);
  ::close(p[1]);
  const int here = ::open(".", O_RDONLY);
  EXPECT_EQ(sys.type_of(here), host::FileType::kDirectory);
  ::close(here);
}

// A pipe left non-blocking, whose writer answers later: the byte is waited for, not taken as
// the end of input, and the shared status flags stay as the earlier program left them.
TEST(PosixHost, NonBlockingInputIsWaitedFor) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_EQ(fcntl(p[0], F_SETFL, fcntl(p[0], F_GETFL) | O_NONBLOCK), 0);
  std::thread writer([w = p[1]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(::write(w, "y", 1), 1);
  });
  char b = 0;
  const host::Result got = host::posix::read_some(p[0], &b, 1);
  writer.join();
  EXPECT_EQ(got.failure, std::nullopt);
  EXPECT_EQ(got.count, 1u);
  EXPECT_EQ(b, 'y');
  EXPECT_NE(fcntl(p[0], F_GETFL) & O_NONBLOCK, 0);
  ::close(p[0]);
  ::close(p[1]);
}

// A list that another run holds is refused before anything is cut, and the hold goes with
// the close.
TEST(PosixHost, TheListIsHeldByOneRunAtATime) {
  ScratchDir dir;
  ScratchDir::write("LEVELLIM.LST", "old");
  host::System& sys = host::posix::system();
  const host::Result first = sys.open_list("LEVELLIM.LST");
  ASSERT_EQ(first.failure, std::nullopt);
  const host::Result second = sys.open_list("LEVELLIM.LST");
  EXPECT_EQ(second.failure, FailureKind::kPermissionDenied);
  EXPECT_EQ(second.handle, host::kNoHandle);
  EXPECT_EQ(ScratchDir::read("LEVELLIM.LST"), "old");
  EXPECT_EQ(sys.close(first.handle).failure, std::nullopt);
  const host::Result again = sys.open_list("LEVELLIM.LST");
  EXPECT_EQ(again.failure, std::nullopt);
  EXPECT_EQ(sys.close(again.handle).failure, std::nullopt);
}

// A record lock that another process holds on the list (fcntl or lockf, as a file server
// holds one for its clients), on any part of it: the list is refused before anything is cut,
// as a list held with flock is. Once the holder has gone, the list opens.
TEST(PosixHost, ARecordLockOfAnotherProcessRefusesTheList) {
  struct Row {
    const char* name;
    std::function<bool(int)> lock;
  };
  const auto fcntl_lock = [](short type, off_t start, off_t len) {
    return [=](int fd) {
      struct flock l {};
      l.l_type = type;
      l.l_whence = SEEK_SET;
      l.l_start = start;
      l.l_len = len;
      return fcntl(fd, F_SETLK, &l) == 0;
    };
  };
  const Row rows[] = {
      {"fcntl, a write lock of the whole file", fcntl_lock(F_WRLCK, 0, 0)},
      {"fcntl, a read lock of the whole file", fcntl_lock(F_RDLCK, 0, 0)},
      {"fcntl, a write lock of bytes 1 and 2", fcntl_lock(F_WRLCK, 1, 2)},
      {"lockf from the start", [](int fd) { return lockf(fd, F_TLOCK, 0) == 0; }},
  };
  host::System& sys = host::posix::system();
  for (const Row& row : rows) {
    ScratchDir dir;
    ScratchDir::write("LEVELLIM.LST", "old");
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t holder = fork();
    if (holder == 0) {
      ::close(done[1]);  // so that the parent's close of it is the end of done
      const int fd = ::open("LEVELLIM.LST", O_RDWR);
      const char held = fd >= 0 && row.lock(fd) ? 'y' : 'n';
      char end = 0;
      _exit(::write(ready[1], &held, 1) == 1 && ::read(done[0], &end, 1) >= 0 ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char held = 0;
    const ssize_t got = ::read(ready[0], &held, 1);
    ::close(ready[0]);
    const host::Result locked = got == 1 && held == 'y' ? sys.open_list("LEVELLIM.LST")
                                                        : host::Result{FailureKind::kOutOfMemory};
    ::close(done[1]);  // the holder ends, and its lock goes with it
    waitpid(holder, nullptr, 0);
    ASSERT_EQ(held, 'y') << row.name;
    EXPECT_EQ(locked.failure, FailureKind::kPermissionDenied) << row.name;
    EXPECT_EQ(locked.handle, host::kNoHandle) << row.name;
    EXPECT_EQ(ScratchDir::read("LEVELLIM.LST"), "old") << row.name;
    const host::Result after = sys.open_list("LEVELLIM.LST");
    EXPECT_EQ(after.failure, std::nullopt) << row.name;
    if (!after.failure) {
      EXPECT_EQ(sys.close(after.handle).failure, std::nullopt);
    }
  }
}

// The list's own record lock lasts while the list is open, whatever else the run closes (a
// second descriptor of the same file), and goes with the list's close: another process meets
// it, and then no more.
TEST(PosixHost, TheListsRecordLockLastsUntilItsClose) {
  ScratchDir dir;
  ScratchDir::write("LEVELLIM.LST", "old");
  host::System& sys = host::posix::system();
  const host::Result list = sys.open_list("LEVELLIM.LST");
  ASSERT_EQ(list.failure, std::nullopt);
  ::close(::open("LEVELLIM.LST", O_RDONLY));  // a classic lock of this process would go here
  const auto lock_in_child = [] {
    return in_child([]() -> std::optional<FailureKind> {
      const int fd = ::open("LEVELLIM.LST", O_RDWR);
      if (fd < 0 || lockf(fd, F_TLOCK, 0) == 0) return std::nullopt;
      return FailureKind::kPermissionDenied;
    });
  };
  EXPECT_EQ(lock_in_child(), FailureKind::kPermissionDenied);
  EXPECT_EQ(sys.close(list.handle).failure, std::nullopt);
  EXPECT_EQ(lock_in_child(), static_cast<FailureKind>(255));  // 255: the child took the lock
}

// A link that another user planted in a sticky directory that everyone may write is not
// followed, as the kernel's protected_symlinks rule would not follow it: the list is refused,
// and the link's target is neither created nor written. The links that the rule lets through
// are followed: the user's own, the directory owner's, and any link in a directory that is not
// both sticky and writable by all. Root only: it plants the links as another user with lchown.
TEST(PosixHost, ALinkPlantedByAnotherUserInASharedDirectoryIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to own links as another user";
  constexpr uid_t kOther = 65534;
  struct Row {
    const char* name;
    mode_t dir_mode;
    uid_t dir_owner;
    uid_t link_owner;
    bool target_exists;
    bool refused;
  };
  const Row rows[] = {
      {"another user's link to a file", 01777, 0, kOther, true, true},
      {"another user's dangling link", 01777, 0, kOther, false, true},
      {"the user's own link", 01777, kOther, 0, true, false},
      {"the directory owner's link", 01777, kOther, kOther, true, false},
      {"another user's link, the directory not sticky", 0777, 0, kOther, true, false},
      {"another user's link, the directory not writable by all", 01775, 0, kOther, true, false},
  };
  host::System& sys = host::posix::system();
  for (const Row& row : rows) {
    ScratchDir dir;
    std::filesystem::create_directory("shared");
    if (row.target_exists) ScratchDir::write("target", "old");
    ASSERT_EQ(chown("shared", row.dir_owner, row.dir_owner), 0);
    ASSERT_EQ(chmod("shared", row.dir_mode), 0);
    ASSERT_EQ(symlink("../target", "shared/LEVELLIM.LST"), 0);
    ASSERT_EQ(lchown("shared/LEVELLIM.LST", row.link_owner, row.link_owner), 0);
    std::filesystem::current_path("shared");
    const host::Result list = sys.open_list("LEVELLIM.LST");
    std::filesystem::current_path("..");
    if (row.refused) {
      EXPECT_EQ(list.failure, FailureKind::kPermissionDenied) << row.name;
      EXPECT_EQ(std::filesystem::exists("target"), row.target_exists) << row.name;
      if (row.target_exists) {
        EXPECT_EQ(ScratchDir::read("target"), "old") << row.name;
      }
    } else {
      EXPECT_EQ(list.failure, std::nullopt) << row.name;
      if (!list.failure) {
        EXPECT_EQ(sys.close(list.handle).failure, std::nullopt);
      }
      EXPECT_TRUE(std::filesystem::exists("target")) << row.name;  // the link was followed
    }
  }
}

// A block device is never the list, whether its node is named so or reached through a link: it
// is refused once open, before anything is written. The node is a loop device's, with no file
// behind it, made with mknod, so root only.
TEST(PosixHost, ABlockDeviceIsNeverTheList) {
  ScratchDir dir;
  if (mknod("disk", S_IFBLK | 0600, makedev(7, 250)) != 0) {
    GTEST_SKIP() << "needs root and mknod";
  }
  ASSERT_EQ(symlink("disk", "LEVELLIM.LST"), 0);
  host::System& sys = host::posix::system();
  for (const char* name : {"LEVELLIM.LST", "disk"}) {
    const host::Result list = sys.open_list(name);
    EXPECT_EQ(list.failure, FailureKind::kBadFileName) << name;
    EXPECT_EQ(list.handle, host::kNoHandle) << name;
    if (!list.failure) (void)sys.close(list.handle);
  }
}

// A read lease that another process holds on the list, as a file server takes one: the open
// waits while the holder gives it up (here 200 ms after it is asked), and then succeeds.
TEST(PosixHost, TheListWaitsForALeaseToBeGivenUp) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kHold = std::chrono::milliseconds(200);
  ScratchDir dir;
  ScratchDir::write("LEVELLIM.LST", "old");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    // The kernel asks the holder to give the lease up with SIGIO, taken here by sigtimedwait.
    sigset_t io;
    sigemptyset(&io);
    sigaddset(&io, SIGIO);
    sigprocmask(SIG_BLOCK, &io, nullptr);
    const int fd = ::open("LEVELLIM.LST", O_RDONLY);
    const char held = fcntl(fd, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1 || held != 'y') _exit(1);
    const struct timespec limit { 10, 0 };
    if (sigtimedwait(&io, nullptr, &limit) != SIGIO) _exit(2);
    std::this_thread::sleep_for(kHold);  // the holder's own time to give it up
    _exit(fcntl(fd, F_SETLEASE, F_UNLCK) == 0 ? 0 : 3);
  }
  ::close(ready[1]);  // a holder that dies early then gives the end, not a wait
  char held = 0;
  const ssize_t got = ::read(ready[0], &held, 1);
  ::close(ready[0]);
  ASSERT_EQ(got, 1);
  if (held != 'y') {
    waitpid(holder, nullptr, 0);
    GTEST_SKIP() << "no leases on this file system";
  }
  const Clock::time_point start = Clock::now();
  host::System& sys = host::posix::system();
  const host::Result list = sys.open_list("LEVELLIM.LST");
  const auto waited = Clock::now() - start;
  int status = -1;
  waitpid(holder, &status, 0);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(list.failure, std::nullopt);
  EXPECT_GE(waited, kHold);
  EXPECT_EQ(sys.close(list.handle).failure, std::nullopt);
}

// Standard streams closed at start keep their numbers: the next file opened takes another
// one, a closed input reads as ended, a closed output refuses a write, a closed error output
// takes it, and the streams that were open are left as they were.
TEST(PosixHost, ClosedStandardStreamsKeepTheirNumbers) {
  struct Row {
    const char* name;
    bool closed[3];
  };
  for (const Row& r : {Row{"input", {true, false, false}}, Row{"output", {false, true, false}},
                       Row{"error output", {false, false, true}}, Row{"all", {true, true, true}}}) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
      struct stat before[3] = {};
      for (int fd = 0; fd < 3; ++fd) {
        fstat(fd, &before[fd]);
        if (r.closed[fd]) ::close(fd);
      }
      host::posix::keep_standard_streams();
      // How each closed stream must behave now; an open one is never read or written here.
      const auto behaves = [](int fd) {
        char b = 0;
        if (fd == 0) return ::read(0, &b, 1) == 0;
        if (fd == 1) return ::write(1, "x", 1) < 0 && errno == EBADF;
        return ::write(2, "x", 1) == 1;
      };
      bool ok = ::open("/dev/null", O_RDONLY) > 2;
      for (int fd = 0; fd < 3; ++fd) {
        struct stat now {};
        const bool same = fstat(fd, &now) == 0 && now.st_ino == before[fd].st_ino &&
                          now.st_dev == before[fd].st_dev;
        ok = ok && (r.closed[fd] ? behaves(fd) : same);
      }
      const char verdict = ok ? 'y' : 'n';
      _exit(::write(report[1], &verdict, 1) == 1 ? 0 : 1);
    }
    ::close(report[1]);  // a child that dies early then gives the end, not a wait
    char verdict = 0;
    EXPECT_EQ(::read(report[0], &verdict, 1), 1) << r.name;
    EXPECT_EQ(verdict, 'y') << r.name;
    waitpid(child, nullptr, 0);
    ::close(report[0]);
  }
}

// A regular file that takes only part of a block: the rest is not written again, and the
// short count is a full disk by the tool's rule.
TEST(PosixHost, ShortWriteToAFileIsNotRetried) {
  ScratchDir dir;
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  const pid_t child = fork();
  if (child == 0) {
    // A file-size limit of 100 bytes, with its signal ignored, makes a 512-byte write short.
    struct rlimit lim {
      100, 100
    };
    setrlimit(RLIMIT_FSIZE, &lim);
    signal(SIGXFSZ, SIG_IGN);
    const int fd = ::open("f", O_WRONLY | O_CREAT, 0644);
    const char block[512] = {};
    const host::Result wrote = convert::write_whole(host::posix::system(), fd, block, sizeof block);
    const char report[2] = {static_cast<char>(wrote.count),
                            static_cast<char>(wrote.failure == FailureKind::kDiskFull)};
    _exit(::write(p[1], report, 2) == 2 ? 0 : 1);
  }
  char report[2] = {};
  ASSERT_EQ(::read(p[0], report, 2), 2);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(report[0], 100);
  EXPECT_EQ(report[1], 1);
  EXPECT_EQ(ScratchDir::read("f").size(), 100u);
  ::close(p[0]);
  ::close(p[1]);
}

}  // namespace
