// The DOS host's files: INT 21h handle calls in compatibility sharing mode, the cut as a
// zero-byte write at offset 0, device errors answered by the INT 24h handler and judged after
// each call, the names resolved as DOS resolves them, and the same-file answer by full path.
#include "host/dos/system.hpp"

#include <stddef.h>
#include <stdint.h>

#include "host/dos/dos_services.hpp"
#include "host/dos/host_limits.hpp"
#include "host/dos/io.hpp"
#include "host/dos/name_shape.hpp"
#include "host/dos/path.hpp"

namespace host {
namespace {

constexpr uint16_t kFileNotFound = 0x02;
constexpr uint16_t kNormalAttributes = 0x00;
// A single call moves at most this much; the core asks for 512 bytes at a time.
constexpr size_t kMostBytes = 0xFE00;

uint16_t dos_handle(Handle h) {
  return static_cast<uint16_t>(h);
}

uint16_t call_size(size_t n) {
  return static_cast<uint16_t>(n < kMostBytes ? n : kMostBytes);
}

Result failed(FailureKind kind, uint32_t address) {
  Result r{kind};
  r.address = address;
  return r;
}

Result opened(uint16_t handle) {
  Result r;
  r.handle = handle;
  return r;
}

// Gives up a handle that the opening got but cannot keep; the failure that gave it up is the
// one to report.
Result give_up(uint16_t handle, FailureKind kind, uint32_t address) {
  dos::begin_call();
  (void)dos::failure_of(dos::close(handle));
  return failed(kind, address);
}

// The outcome of an opening: its handle, or its failure. A critical error during the opening
// gives the handle up, should DOS have handed one out.
Result opening(const dos::Result& result) {
  const uint32_t address = dos::address_of(result.site);
  if (const auto failure = dos::failure_of(result)) {
    if (!result.failed) return give_up(result.value, *failure, address);
    return failed(*failure, address);
  }
  return opened(result.value);
}

// Opens name for writing only, in compatibility mode.
Result open_for_writing(const char* name, uint16_t& error) {
  dos::begin_call();
  const dos::Result result = dos::open(name, dos::kAccessWrite | dos::kShareCompatibility);
  error = result.failed ? result.value : 0;
  return opening(result);
}

// Opens the list by its full path for writing; a missing one is created empty with normal
// attributes, closed, and opened again for writing.
Result open_or_create(const char* path) {
  uint16_t error = 0;
  const Result result = open_for_writing(path, error);
  if (!result.failure || error != kFileNotFound) return result;
  dos::begin_call();
  const Result created = opening(dos::create(path, kNormalAttributes));
  if (created.failure) return created;
  dos::begin_call();
  const dos::Result closed = dos::close(dos_handle(created.handle));
  if (const auto failure = dos::failure_of(closed)) {
    return failed(*failure, dos::address_of(closed.site));
  }
  return open_for_writing(path, error);
}

class DosSystem final : public System, private dos::CurrentDirectories {
 public:
  // Drives, current directories, "." and "..": the full path, by which DOS knows a file.
  Result resolve(std::string_view typed, Path& out) override {
    return dos::resolve_full(typed, *this, out);
  }

  // A DOS device cannot be told before it is opened; its opening never waits.
  FileType type_of_name(const char*) override { return FileType::kUnknown; }

  Result open_read(const char* path) override {
    dos::begin_call();
    const Result result = opening(dos::open(path, dos::kAccessRead | dos::kShareCompatibility));
    if (!result.failure) keep_path(result.handle, path);
    return result;
  }

  // The list by its full path, which is kept for is_same_open_file: whether it is PWRD's.
  Result open_list(const char* name) override {
    Path path;
    if (const Result resolved = resolve(name, path); resolved.failure) return resolved;
    const Result result = open_or_create(path.c_str());
    if (!result.failure) {
      list_handle_ = result.handle;
      list_is_pwrd_ = pwrd_handle_ != kNoHandle && dos::same_shaped_path(pwrd_path_, path.c_str());
    }
    return result;
  }

  // DOS knows a file by its full path: the list is the open PWRD file when both names resolve
  // to the same one, once each part is cut to eight and three bytes, as DOS does when it opens
  // a name, and its blanks dropped, as DOSBox does. A handle that was not opened here, or a
  // list's name that does not resolve, cannot be told apart from the list, so it counts as it.
  bool is_same_file(Handle h, const char* list_name) override {
    Path list;
    if (h != pwrd_handle_ || resolve(list_name, list).failure) return true;
    return dos::same_shaped_path(pwrd_path_, list.c_str());
  }

  // By the full paths the two were opened by, as is_same_file compares them; handles that
  // were not opened here count as the same file.
  bool is_same_open_file(Handle h, Handle list) override {
    return h != pwrd_handle_ || list != list_handle_ || list_is_pwrd_;
  }

  FileType type_of(Handle h) override {
    return dos::is_character_device(dos_handle(h)) ? FileType::kDevice : FileType::kFile;
  }

  Result read(Handle h, void* buf, size_t n) override {
    dos::begin_call();
    const dos::Result got = dos::read(dos_handle(h), buf, call_size(n));
    if (const auto failure = dos::failure_of(got))
      return failed(*failure, dos::address_of(got.site));
    Result r;
    r.count = got.value;
    return r;
  }

  // More than one call takes is written in pieces; a piece taken only in part ends the write
  // short, with the address of the call that took it.
  Result write(Handle h, const void* buf, size_t n) override {
    const auto* bytes = static_cast<const uint8_t*>(buf);
    Result r;
    do {
      const uint16_t ask = call_size(n - r.count);
      dos::begin_call();
      const dos::Result wrote = dos::write(dos_handle(h), bytes + r.count, ask);
      r.address = dos::address_of(wrote.site);
      if (const auto failure = dos::failure_of(wrote)) {
        r.failure = failure;
        return r;
      }
      r.count += wrote.value;
      if (wrote.value < ask) return r;
    } while (r.count < n);
    r.address = 0;
    return r;
  }

  // A zero-byte write cuts a file where its pointer stands, so the pointer goes to 0 first.
  Result cut(Handle h) override {
    dos::begin_call();
    const dos::SeekResult sought = dos::seek(dos_handle(h), 0, dos::kSeekStart);
    if (const auto failure = dos::failure_of({sought.error, sought.failed, sought.site})) {
      return failed(*failure, dos::address_of(sought.site));
    }
    dos::begin_call();
    const dos::Result cut = dos::write(dos_handle(h), "", 0);
    if (const auto failure = dos::failure_of(cut))
      return failed(*failure, dos::address_of(cut.site));
    return {};
  }

  Result close(Handle h) override {
    if (h == pwrd_handle_) pwrd_handle_ = kNoHandle;
    if (h == list_handle_) list_handle_ = kNoHandle;
    dos::begin_call();
    const dos::Result closed = dos::close(dos_handle(h));
    if (const auto failure = dos::failure_of(closed)) {
      return failed(*failure, dos::address_of(closed.site));
    }
    return {};
  }

 private:
  char current_drive() override { return static_cast<char>('A' + dos::current_drive()); }

  bool current_directory(char drive, char* out, size_t cap, size_t& size) override {
    char directory[host::kDosMaxCurrentDirectory];
    const dos::Result got =
        dos::current_directory(static_cast<uint8_t>(drive - 'A' + 1), directory);
    if (got.failed) return false;
    size = 0;
    while (size < sizeof directory && directory[size] != '\0') {
      if (size == cap) return false;
      out[size] = directory[size];
      ++size;
    }
    return true;
  }

  void keep_path(Handle handle, const char* path) {
    size_t i = 0;
    for (; i < kMaxPath && path[i] != '\0'; ++i) pwrd_path_[i] = path[i];
    pwrd_path_[i] = '\0';
    pwrd_handle_ = handle;
  }

  Handle pwrd_handle_ = kNoHandle;
  char pwrd_path_[kMaxPath + 1] = {};
  Handle list_handle_ = kNoHandle;
  bool list_is_pwrd_ = false;
};

constinit DosSystem g_system;

}  // namespace

}  // namespace host

host::System& dos::system() {
  return host::g_system;
}
