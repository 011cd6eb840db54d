// The web host's files: the folder that the operator chose (through the File System Access
// API, or the page's own folder of a chosen file where a browser lacks it), reached through
// the page's script. Names are found by the same case search as on POSIX.
#include "host/web/system.hpp"

#include <array>

#include "host/posix/case_search.hpp"
#include "host/web/failure_codes.hpp"
#include "host/web/io.hpp"

namespace web {
namespace {

using host::FileType;
using host::Handle;
using host::Result;

// What a call into the page gave: the failure that a negative value stands for, or none.
Result outcome(int value) {
  Result r;
  if (value < 0) r.failure = kind_of_page_error(value);
  return r;
}

// An opening's handle, or its failure.
Result opened(int value) {
  Result r = outcome(value);
  if (value >= 0) r.handle = value;
  return r;
}

// The bytes that a read or write moved, or its failure.
Result counted(int value) {
  Result r = outcome(value);
  if (value >= 0) r.count = static_cast<std::size_t>(value);
  return r;
}

// The size argument of a call into the page: the page takes an int.
int call_size(std::size_t n) {
  constexpr std::size_t kMost = 1u << 30;
  return static_cast<int>(n < kMost ? n : kMost);
}

// The folder's names, as the case search looks them up.
class FolderLookups final : public host::posix::Lookups {
 public:
  bool exists(const char* path) override { return web_exists(path) == 1; }

  bool list_directory(const char* dir, host::posix::NameVisitor& each) override {
    std::array<char, host::kMaxName> name{};
    int size = 0;
    for (int index = 0; (size = web_dir_entry(dir, index, name.data(), name.size())) >= 0;
         ++index) {
      // A longer name cannot be the spelling of a part that the host opens.
      if (static_cast<std::size_t>(size) <= name.size()) {
        each.name({name.data(), static_cast<std::size_t>(size)});
      }
    }
    return size != kDirUnreadable;
  }
};

class WebSystem final : public host::System {
 public:
  Result resolve(std::string_view typed, host::Path& out) override {
    FolderLookups folder;
    return host::posix::case_search(folder, typed, out, host::kMaxPath);
  }

  // The folder holds no devices; the open file's own type is what counts.
  FileType type_of_name(const char*) override { return FileType::kUnknown; }

  Result open_read(const char* path) override { return opened(web_open_read(path)); }

  // The list is written through a stream that keeps its old contents until the cut; Chromium
  // holds the file against other writers while it is open.
  Result open_list(const char* name) override { return opened(web_open_list(name)); }

  bool is_same_file(Handle h, const char* list_name) override {
    return web_same_file(static_cast<int>(h), list_name) == 1;
  }

  bool is_same_open_file(Handle h, Handle list) override {
    return web_same_open_file(static_cast<int>(h), static_cast<int>(list)) == 1;
  }

  FileType type_of(Handle h) override {
    return web_type_of(static_cast<int>(h)) == 1 ? FileType::kDirectory : FileType::kFile;
  }

  Result read(Handle h, void* buf, std::size_t n) override {
    return counted(web_read(static_cast<int>(h), buf, call_size(n)));
  }

  // The page takes every byte or fails: a write never stops short.
  Result write(Handle h, const void* buf, std::size_t n) override {
    return counted(web_write(static_cast<int>(h), buf, call_size(n)));
  }

  Result cut(Handle h) override { return outcome(web_cut(static_cast<int>(h))); }

  Result close(Handle h) override { return outcome(web_close(static_cast<int>(h))); }
};

}  // namespace

host::System& system() {
  static WebSystem system;
  return system;
}

}  // namespace web
