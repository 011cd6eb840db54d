// An in-memory host for tests: files live in a map, and faults can be injected the way a
// real disk shows them (a block taken only in part, a full disk, a refused write or close).
// It follows this host's POSIX naming rules on every host, so the tests that use it run the
// same everywhere.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/posix/names.hpp"
#include "host/system.hpp"

namespace testing_support {

class MemorySystem : public host::System {
 public:
  using Kind = host::FailureKind;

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
  // How names are resolved: by default this host's POSIX way. With Names::kDos, files are
  // kept under their full DOS paths (C:\DIR\NAME), and current_dirs gives each drive's
  // current directory.
  host::Names name_style = host::Names::kCaseSearch;
  char drive = 'C';
  std::map<char, std::string> current_dirs{{'C', ""}};
  std::optional<Kind> write_failure;  // refuse every write with this kind
  int write_fail_at = -1;             // refuse only the write call of this index (0-based)
  std::optional<Kind> cut_failure;
  std::optional<Kind> close_failure;
  std::optional<Kind> open_failure;
  int closes = 0;

  void put(const std::string& path, std::string bytes) {
    File f;
    f.bytes = std::move(bytes);
    f.inode = next_inode_++;
    files[path] = f;
  }

  host::Opened open_read(const char* path) override {
    if (open_failure) return {host::kNoHandle, open_failure};
    if (files.count(path) == 0) {
      return {host::kNoHandle, is_directory(path) ? Kind::kPathFileAccess : Kind::kFileNotFound};
    }
    return {new_handle(path), std::nullopt};
  }

  host::Opened open_list(const char* path) override {
    if (open_failure) return {host::kNoHandle, open_failure};
    if (files.count(path) == 0) put(path, "");
    // A regular file is held by one writer at a time, as the real host holds it.
    for (const auto& [h, open] : open_) {
      if (open.path == path && open.writing && files.at(path).regular) {
        return {host::kNoHandle, Kind::kPermissionDenied};
      }
    }
    const host::Handle h = new_handle(path);
    open_[h].writing = true;
    return {h, std::nullopt};
  }

  // A standard stream kept in a file of this disk, which the injected faults leave alone and
  // whose writes write_sizes does not count.
  host::Handle stream(const std::string& path) {
    if (files.count(path) == 0) put(path, "");
    const host::Handle h = new_handle(path);
    open_[h].stream = true;
    return h;
  }

  host::Moved read(host::Handle h, void* buf, std::size_t n) override {
    Handle& open = open_.at(h);
    if (!open.stream && read_failure) return {0, read_failure};
    const std::string& bytes = files.at(open.path).bytes;
    const std::size_t take = std::min(n, bytes.size() - open.offset);
    std::memcpy(buf, bytes.data() + open.offset, take);
    open.offset += take;
    return {take, std::nullopt};
  }

  host::Moved write(host::Handle h, const void* buf, std::size_t n) override {
    if (open_.count(h) == 0) throw std::logic_error("a write to a handle this disk never opened");
    Handle& open = open_.at(h);
    File& file = files.at(open.path);
    if (open.stream) {
      file.bytes.append(static_cast<const char*>(buf), n);
      return {n, std::nullopt};
    }
    const int index = static_cast<int>(write_sizes.size());
    write_sizes.push_back(n);
    if (write_failure) return {0, write_failure};
    if (index == write_fail_at) return {0, Kind::kDeviceIo};
    const bool cut_short = index == cut_write_at;
    const std::size_t take = std::min(cut_short ? std::min(n, cut_write_takes) : n, disk_room);
    disk_room -= take;
    if (file.bytes.size() < open.offset + take) file.bytes.resize(open.offset + take);
    file.bytes.replace(open.offset, take, static_cast<const char*>(buf), take);
    open.offset += take;
    if (cut_short) return {take, std::nullopt, true};
    if (take < n) return {take, file.regular ? Kind::kDiskFull : Kind::kDeviceIo};
    return {take, std::nullopt};
  }

  std::optional<Kind> cut(host::Handle h) override {
    File& file = files.at(open_.at(h).path);
    if (!file.regular) return std::nullopt;
    if (cut_failure) return cut_failure;
    file.bytes.clear();
    return std::nullopt;
  }

  std::optional<Kind> close(host::Handle h) override {
    ++closes;
    const auto it = open_.find(h);
    if (it == open_.end()) return Kind::kPathFileAccess;
    const bool stream = it->second.stream;
    open_.erase(it);
    return stream ? std::nullopt : close_failure;
  }

  bool is_same_file(host::Handle h, const char* list_path) override {
    const auto open = open_.find(h);
    if (open == open_.end()) return false;
    // DOS knows a file by its full path; this host by the file itself, whatever its name.
    if (name_style == host::Names::kDos) return open->second.path == list_path;
    const auto list = files.find(list_path);
    return list != files.end() && list->second.inode == files.at(open->second.path).inode;
  }

  // A second name for a file, as a hard link gives it.
  void link(const std::string& existing, const std::string& path) {
    files[path] = files.at(existing);
  }

  bool exists(const char* path) override { return files.count(path) != 0 || is_directory(path); }

  bool list_directory(const char* dir, host::NameVisitor& each) override {
    const std::string prefix = directory_prefix(dir);
    std::set<std::string> names;
    for (const auto& [path, file] : files) {
      if (path.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string rest = path.substr(prefix.size());
      names.insert(rest.substr(0, rest.find('/')));
    }
    for (const std::string& name : names) each.name(name);
    return true;
  }

  host::Names names() const override { return name_style; }
  bool is_bad_name(std::string_view text) const override {
    return name_style == host::Names::kCaseSearch && host::is_bad_posix_name(text);
  }
  char current_drive() override { return drive; }
  bool current_directory(char d, char* out, std::size_t cap, std::size_t& size) override {
    const auto it = current_dirs.find(d);
    if (it == current_dirs.end() || it->second.size() > cap) return false;
    std::memcpy(out, it->second.data(), it->second.size());
    size = it->second.size();
    return true;
  }
  std::size_t max_path() const override { return 4096; }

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
