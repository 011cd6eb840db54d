// An in-memory host for tests: files live in a map, and faults can be injected the way a
// real disk shows them (a block taken only in part, ENOSPC, EIO, a refused close).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "host/system.hpp"

namespace testing_support {

class MemorySystem : public host::System {
 public:
  struct File {
    std::string bytes;
    bool regular = true;
    ino_t inode = 0;
  };

  std::map<std::string, File> files;
  std::vector<std::size_t> write_sizes;  // the size of every write call, in order
  std::size_t disk_room = static_cast<std::size_t>(-1);  // bytes the disk still takes
  int read_errno = 0;      // refuse every read of a file with this errno
  bool read_throws = false;  // every read of a file runs out of memory
  int write_errno = 0;     // refuse every write with this errno
  int write_fail_at = -1;  // refuse only the write call of this index (0-based)
  int truncate_errno = 0;
  int close_errno = 0;
  int open_errno = 0;
  int closes = 0;

  void put(const std::string& path, std::string bytes) {
    File f;
    f.bytes = std::move(bytes);
    f.inode = next_inode_++;
    files[path] = f;
  }

  int open(const char* path, int flags, mode_t) override {
    if (open_errno != 0) return fail(open_errno);
    auto it = files.find(path);
    if (it == files.end()) {
      if ((flags & O_CREAT) == 0) return fail(ENOENT);
      put(path, "");
      it = files.find(path);
    }
    const int fd = next_fd_++;
    open_[fd] = Handle{path, 0};
    return fd;
  }

  ssize_t read(int fd, void* buf, std::size_t n) override {
    if (read_throws) throw std::bad_alloc();
    if (read_errno != 0) return fail(read_errno);
    Handle& h = open_.at(fd);
    const std::string& bytes = files.at(h.path).bytes;
    const std::size_t take = std::min(n, bytes.size() - h.offset);
    std::memcpy(buf, bytes.data() + h.offset, take);
    h.offset += take;
    return static_cast<ssize_t>(take);
  }

  ssize_t write(int fd, const void* buf, std::size_t n) override {
    if (open_.count(fd) == 0) return ::write(fd, buf, n);  // the console's own output
    const int index = static_cast<int>(write_sizes.size());
    write_sizes.push_back(n);
    if (write_errno != 0) return fail(write_errno);
    if (index == write_fail_at) return fail(EIO);
    if (disk_room == 0) return fail(ENOSPC);
    const std::size_t take = std::min(n, disk_room);
    disk_room -= take;
    Handle& h = open_.at(fd);
    std::string& bytes = files.at(h.path).bytes;
    if (bytes.size() < h.offset + take) bytes.resize(h.offset + take);
    bytes.replace(h.offset, take, static_cast<const char*>(buf), take);
    h.offset += take;
    return static_cast<ssize_t>(take);
  }

  int ftruncate(int fd, off_t length) override {
    if (truncate_errno != 0) return fail(truncate_errno);
    files.at(open_.at(fd).path).bytes.resize(static_cast<std::size_t>(length));
    return 0;
  }

  int close(int fd) override {
    ++closes;
    if (open_.erase(fd) == 0) return fail(EBADF);
    if (close_errno != 0) return fail(close_errno);
    return 0;
  }

  int fstat(int fd, struct stat* st) override { return stat(open_.at(fd).path.c_str(), st); }

  int stat(const char* path, struct stat* st) override {
    auto it = files.find(path);
    if (it == files.end()) return fail(ENOENT);
    *st = {};
    st->st_mode = it->second.regular ? S_IFREG : S_IFCHR;
    st->st_ino = it->second.inode;
    st->st_dev = 1;
    return 0;
  }

  int fcntl_setfl(int, int) override { return 0; }

  bool any_open() const { return !open_.empty(); }

 private:
  struct Handle {
    std::string path;
    std::size_t offset;
  };
  static int fail(int err) {
    errno = err;
    return -1;
  }
  std::map<int, Handle> open_;
  int next_fd_ = 100;
  ino_t next_inode_ = 1;
};

// Shows bytes so that a failing comparison names every control byte.
inline std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace testing_support
