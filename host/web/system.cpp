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

using host::FailureKind;
using host::FileType;
using host::Handle;
using host::Result;

// A count or a handle, or the failure that a negative result stands for.
Result result_of(int value) {
  Result r;
  if (value < 0) {
    r.failure = kind_of_page_error(value);
  } else {
    r.count = static_cast<std::size_t>(value);
    r.handle = value;
  }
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
    int index = 0;
    for (int size; (size = web_dir_entry(dir, index, name.data(), name.size())) >= 0; ++index) {
      // A longer name cannot be the spelling of a part that the host opens.
      if (static_cast<std::size_t>(size) <= name.size()) {
        each.name({name.data(), static_cast<std::size_t>(size)});
      }
    }
    return index > 0;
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

  // The list is written through a stream that keeps its old contents until the cut, and it
  // holds the file against other writers while it is open.
  Result open_list(const char* name) override { return opened(web_open_list(name)); }

  bool is_same_file(Handle h, const char* list_name) override {
    return web_same_file(static_cast<int>(h), list_name) == 1;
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

  Result cut(Handle h) override { return done(web_cut(static_cast<int>(h))); }

  Result close(Handle h) override { return done(web_close(static_cast<int>(h))); }

 private:
  static Result opened(int value) {
    Result r = result_of(value);
    r.count = 0;
    return r;
  }
  static Result counted(int value) {
    Result r = result_of(value);
    r.handle = host::kNoHandle;
    return r;
  }
  static Result done(int value) { return value < 0 ? result_of(value) : Result{}; }
};

}  // namespace

host::System& system() {
  static WebSystem system;
  return system;
}

}  // namespace web
