// An in-memory host for tests: files live in a map, and faults can be injected the way a
// real disk shows them (a block taken only in part, a full disk, a refused write or close).
// It follows no host's naming rules: a name is the file's key as it is, so the tests that use
// it run the same on every host.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/seam/system.hpp"

namespace testing_support {

class MemorySystem : public host::System {
 public:
  using Kind = core::FailureKind;

  struct File {
    std::string bytes;
    bool regular = true;
    std::uint64_t inode = 0;
  };

  std::map<std::string, File> files;
  std::vector<std::size_t> write_sizes;                  // the size of every write call, in order
  std::size_t disk_room = static_cast<std::size_t>(-1);  // bytes the disk still takes
  std::optional<Kind> read_failure;  // refuse every read of a file with this kind
  // A request to end cuts the write call of this index (0-based) short after it has taken
  // cut_write_takes bytes.
  int cut_write_at = -1;
  std::size_t cut_write_takes = 0;
  std::optional<Kind> resolve_failure;  // refuse every name with this kind
  std::optional<Kind> write_failure;    // refuse every write with this kind
  int write_fail_at = -1;               // refuse only the write call of this index (0-based)
  std::optional<Kind> cut_failure;
  std::optional<Kind> close_failure;
  std::optional<Kind> open_failure;
  int closes = 0;
  // Called as the list's opening begins: a change made here is one made after the guard by
  // name looked, as another process may make it.
  std::function<void()> before_open_list;

  void put(const std::string& path, std::string bytes) {
    File f;
    f.bytes = std::move(bytes);
    f.inode = next_inode_++;
    files[path] = f;
  }

  host::Result resolve(std::string_view typed, host::Path& out) override {
    if (resolve_failure) return {resolve_failure};
    out.cut_to(0);
    if (!out.append(typed)) return {Kind::kFileNotFound};
    return {};
  }

  host::FileType type_of_name(const char* path) override {
    return files.count(path) != 0 && !files.at(path).regular ? host::FileType::kDevice
                                                             : host::FileType::kUnknown;
  }

  host::Result open_read(const char* path) override {
    if (open_failure) return {open_failure};
    if (files.count(path) == 0) {
      return {is_directory(path) ? Kind::kPathFileAccess : Kind::kFileNotFound};
    }
    return opened(new_handle(path));
  }

  host::Result open_list(const char* path) override {
    if (before_open_list) before_open_list();
    if (open_failure) return {open_failure};
    if (files.count(path) == 0) put(path, "");
    // A regular file is held by one writer at a time, as the real host holds it.
    for (const auto& [h, open] : open_) {
      if (open.path == path && open.writing && files.at(path).regular) {
        return {Kind::kPermissionDenied};
      }
    }
    const host::Handle h = new_handle(path);
    open_[h].writing = true;
    return opened(h);
  }

  host::FileType type_of(host::Handle h) override {
    const auto open = open_.find(h);
    if (open == open_.end()) return host::FileType::kUnknown;
    return files.at(open->second.path).regular ? host::FileType::kFile : host::FileType::kDevice;
  }

  // A standard stream kept in a file of this disk, which the injected faults leave alone and
  // whose writes write_sizes does not count.
  host::Handle stream(const std::string& path) {
    if (files.count(path) == 0) put(path, "");
    const host::Handle h = new_handle(path);
    open_[h].stream = true;
    return h;
  }

  host::Result read(host::Handle h, void* buf, std::size_t n) override {
    Handle& open = open_.at(h);
    if (!open.stream && read_failure) return {read_failure};
    const std::string& bytes = files.at(open.path).bytes;
    const std::size_t take = std::min(n, bytes.size() - open.offset);
    std::memcpy(buf, bytes.data() + open.offset, take);
    open.offset += take;
    return {std::nullopt, take};
  }

  // Takes what the disk has room for; fewer bytes than asked are the short count that a full
  // disk, or a device that takes only part, gives.
  host::Result write(host::Handle h, const void* buf, std::size_t n) override {
    if (open_.count(h) == 0) throw std::logic_error("a write to a handle this disk never opened");
    Handle& open = open_.at(h);
    File& file = files.at(open.path);
    if (open.stream) {
      file.bytes.append(static_cast<const char*>(buf), n);
      return {std::nullopt, n};
    }
    const int index = static_cast<int>(write_sizes.size());
    write_sizes.push_back(n);
    if (write_failure) return {write_failure};
    if (index == write_fail_at) return {Kind::kDeviceIo};
    const bool cut_short = index == cut_write_at;
    const std::size_t take = std::min(cut_short ? std::min(n, cut_write_takes) : n, disk_room);
    disk_room -= take;
    if (file.bytes.size() < open.offset + take) file.bytes.resize(open.offset + take);
    file.bytes.replace(open.offset, take, static_cast<const char*>(buf), take);
    open.offset += take;
    if (cut_short) return {Kind::kEndRequested, take};
    return {std::nullopt, take};
  }

  // Only a file is ever cut: the core leaves a device as it is.
  host::Result cut(host::Handle h) override {
    File& file = files.at(open_.at(h).path);
    if (!file.regular) throw std::logic_error("a device was cut");
    if (cut_failure) return {cut_failure};
    file.bytes.clear();
    return {};
  }

  host::Result close(host::Handle h) override {
    ++closes;
    const auto it = open_.find(h);
    if (it == open_.end()) return {Kind::kPathFileAccess};
    const bool stream = it->second.stream;
    open_.erase(it);
    return {stream ? std::nullopt : close_failure};
  }

  // The same file is the file itself, whatever its name.
  bool is_same_file(host::Handle h, const char* list_name) override {
    const auto open = open_.find(h);
    if (open == open_.end()) return false;
    const auto list = files.find(list_name);
    return list != files.end() && list->second.inode == files.at(open->second.path).inode;
  }

  bool is_same_open_file(host::Handle h, host::Handle list) override {
    const auto open = open_.find(h);
    const auto list_open = open_.find(list);
    if (open == open_.end() || list_open == open_.end()) return false;
    return files.at(open->second.path).inode == files.at(list_open->second.path).inode;
  }

  // A second name for a file, as a hard link gives it.
  void link(const std::string& existing, const std::string& path) {
    files[path] = files.at(existing);
  }

  // Whether a file other than a standard stream is still open.
  bool any_open() const {
    return std::any_of(open_.begin(), open_.end(), [](const auto& h) { return !h.second.stream; });
  }

 private:
  struct Handle {
    std::string path;
    std::size_t offset = 0;
    bool writing = false;
    bool stream = false;
  };

  // "dir/" for a directory, "" for the current one.
  static std::string directory_prefix(std::string dir) {
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    if (dir.empty() || dir == ".") return "";
    return dir + "/";
  }

  bool is_directory(const std::string& path) const {
    const std::string prefix = directory_prefix(path);
    if (prefix.empty()) return true;
    const auto it = files.lower_bound(prefix);
    return it != files.end() && it->first.compare(0, prefix.size(), prefix) == 0;
  }

  static host::Result opened(host::Handle h) {
    host::Result r;
    r.handle = h;
    return r;
  }

  host::Handle new_handle(const std::string& path) {
    const host::Handle h = next_handle_++;
    open_[h] = Handle{path};
    return h;
  }

  std::map<host::Handle, Handle> open_;
  host::Handle next_handle_ = 100;
  std::uint64_t next_inode_ = 1;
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
