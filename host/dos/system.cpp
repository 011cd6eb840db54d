// The DOS host's files: INT 21h handle calls in compatibility sharing mode, the cut as a
// zero-byte write at offset 0, device errors answered by the INT 24h handler and judged after
// each call, and the same-file answer by the full paths that the core resolved.
#include <stddef.h>
#include <stdint.h>

#include "host/dos/names.hpp"
#include "host/dos/dos_services.hpp"
#include "host/dos/file_calls.hpp"
#include "host/dos/name_shape.hpp"
#include "host/limits.hpp"
#include "host/system.hpp"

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

// Gives up a handle that the opening got but cannot keep; the failure that gave it up is the
// one to report.
Opened give_up(uint16_t handle, FailureKind kind, uint32_t address) {
  dos::begin_call();
  (void)dos::failure_of(dos::close(handle));
  return {kNoHandle, kind, false, address};
}

// Opens name for writing only, in compatibility mode. A critical error during the opening
// gives the handle up, should DOS have handed one out.
Opened open_for_writing(const char* name, uint16_t& error) {
  dos::begin_call();
  const dos::Result opened = dos::open(name, dos::kAccessWrite | dos::kShareCompatibility);
  error = opened.failed ? opened.value : 0;
  if (const auto failure = dos::failure_of(opened)) {
    if (!opened.failed) return give_up(opened.value, *failure, dos::address_of(opened.site));
    return {kNoHandle, failure, false, dos::address_of(opened.site)};
  }
  return {opened.value, std::nullopt};
}

class DosSystem final : public System {
 public:
  Opened open_read(const char* path) override {
    dos::begin_call();
    const dos::Result opened = dos::open(path, dos::kAccessRead | dos::kShareCompatibility);
    const uint32_t address = dos::address_of(opened.site);
    if (const auto failure = dos::failure_of(opened)) {
      if (!opened.failed) return give_up(opened.value, *failure, address);
      return {kNoHandle, failure, false, address};
    }
    // PWRD names a file, never a device: CON would wait for keys, NUL or AUX give nothing to
    // convert, and a batch file that runs the tool must never hang on one.
    if (dos::is_character_device(opened.value)) {
      return give_up(opened.value, FailureKind::kBadFileName, address);
    }
    keep_path(opened.value, path);
    return {opened.value, std::nullopt};
  }

  // An existing list is opened for writing as it is; a missing one is created empty with
  // normal attributes, closed, and opened again for writing.
  Opened open_list(const char* path) override {
    uint16_t error = 0;
    const Opened opened = open_for_writing(path, error);
    if (!opened.failure || error != kFileNotFound) return opened;
    dos::begin_call();
    const dos::Result created = dos::create(path, kNormalAttributes);
    if (const auto failure = dos::failure_of(created)) {
      if (!created.failed) return give_up(created.value, *failure, dos::address_of(created.site));
      return {kNoHandle, failure, false, dos::address_of(created.site)};
    }
    dos::begin_call();
    const dos::Result closed = dos::close(created.value);
    if (const auto failure = dos::failure_of(closed)) {
      return {kNoHandle, failure, false, dos::address_of(closed.site)};
    }
    return open_for_writing(path, error);
  }

  Moved read(Handle h, void* buf, size_t n) override {
    dos::begin_call();
    const dos::Result got = dos::read(dos_handle(h), buf, call_size(n));
    if (const auto failure = dos::failure_of(got)) {
      return {0, failure, false, dos::address_of(got.site)};
    }
    return {got.value, std::nullopt};
  }

  // A file that takes fewer bytes than asked is on a full disk; a character device that does
  // has failed. More than one call takes is written in pieces.
  Moved write(Handle h, const void* buf, size_t n) override {
    const auto* bytes = static_cast<const uint8_t*>(buf);
    size_t done = 0;
    do {
      const uint16_t ask = call_size(n - done);
      dos::begin_call();
      const dos::Result wrote = dos::write(dos_handle(h), bytes + done, ask);
      const uint32_t address = dos::address_of(wrote.site);
      if (const auto failure = dos::failure_of(wrote)) return {done, failure, false, address};
      done += wrote.value;
      if (wrote.value < ask) {
        const FailureKind kind = dos::is_character_device(dos_handle(h)) ? FailureKind::kDeviceIo
                                                                         : FailureKind::kDiskFull;
        return {done, kind, false, address};
      }
    } while (done < n);
    return {done, std::nullopt};
  }

  // A zero-byte write cuts a file where its pointer stands, so the pointer goes to 0 first.
  std::optional<FailureKind> cut(Handle h) override {
    if (dos::is_character_device(dos_handle(h))) return std::nullopt;
    dos::begin_call();
    const dos::SeekResult sought = dos::seek(dos_handle(h), 0, dos::kSeekStart);
    if (const auto failure = judged({sought.error, sought.failed, sought.site})) return failure;
    dos::begin_call();
    return judged(dos::write(dos_handle(h), "", 0));
  }

  std::optional<FailureKind> close(Handle h) override {
    if (h == pwrd_handle_) pwrd_handle_ = kNoHandle;
    dos::begin_call();
    return judged(dos::close(dos_handle(h)));
  }

  uint32_t failure_address() const override { return failure_address_; }

  // DOS knows a file by its full path: the list is the open PWRD file when the core resolved
  // both names to the same one, once each part is cut to eight and three bytes, as DOS does
  // when it opens a name, and its blanks dropped, as DOSBox does. A handle that was not opened here
  // cannot be told apart from the list, so it counts as the list.
  bool is_same_file(Handle h, const char* list_path) override {
    return h != pwrd_handle_ || dos::same_shaped_path(pwrd_path_, list_path);
  }

  Names names() const override { return Names::kDos; }
  bool is_bad_name(std::string_view text) const override { return dos::names_colon_device(text); }
  size_t max_path() const override { return kMaxPath; }

  char current_drive() override { return static_cast<char>('A' + dos::current_drive()); }

  bool current_directory(char drive, char* out, size_t cap, size_t& size) override {
    char directory[64];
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

 private:
  // A cut's or close's call judged, its address kept for failure_address() when it failed.
  std::optional<FailureKind> judged(const dos::Result& result) {
    const std::optional<FailureKind> failure = dos::failure_of(result);
    if (failure) failure_address_ = dos::address_of(result.site);
    return failure;
  }

  void keep_path(uint16_t handle, const char* path) {
    size_t i = 0;
    for (; i < kMaxPath && path[i] != '\0'; ++i) pwrd_path_[i] = path[i];
    pwrd_path_[i] = '\0';
    pwrd_handle_ = handle;
  }

  Handle pwrd_handle_ = kNoHandle;
  uint32_t failure_address_ = 0;
  char pwrd_path_[kMaxPath + 1] = {};
};

constinit DosSystem g_system;

}  // namespace

System& real_system() {
  return g_system;
}

}  // namespace host
