// The host's file calls, behind one seam: each host implements it with its own API, and tests
// put an in-memory disk behind it to inject the faults that a real disk seldom shows.
// Errors cross the seam already mapped onto the tool's failure kinds. Paths are NUL-ended
// texts in the core's fixed storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "host/failure.hpp"

namespace host {

// An open file or standard stream: a descriptor on POSIX, a HANDLE's value on Windows, a DOS
// file handle.
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// The outcome of a call that opens, reads or writes: the handle or byte count, and, when the
// call failed or stopped short, the failure kind that the host's error stands for. ended: a
// request to end the run cut the call short; bytes says what was done before it, and the
// caller, once its own state is whole, ends the run (host/core_entry.hpp).
// address: where the failing call was made, when the host can tell (on DOS its segment
// times 65536 plus its offset), for the last-resort report; 0 when it cannot.
struct Opened {
  Handle handle = kNoHandle;
  std::optional<FailureKind> failure;
  bool ended = false;
  std::uint32_t address = 0;
};
struct Moved {
  std::size_t bytes = 0;
  std::optional<FailureKind> failure;
  bool ended = false;
  std::uint32_t address = 0;
};

// The site that a failure of a call is reported at: the call's own address where the host
// gave one, else the step's fixed site.
constexpr Site site_of(std::uint32_t address, Site step) {
  return address != 0 ? static_cast<Site>(address) : step;
}

// How a host's names are resolved before they are opened.
enum class Names : std::uint8_t {
  kCaseSearch,  // case-sensitive names: each part of the upper-cased path is looked up
  kHost,        // the host's own calls resolve the name and ignore its case
  kDos,         // DOS names: the core's DOS resolution (drive, current directory, . and ..)
};

// Receives the entry names of a directory, one at a time.
class NameVisitor {
 public:
  virtual void name(std::string_view entry) = 0;

 protected:
  ~NameVisitor() = default;
};

class System {
 public:
  // Opens an existing file for reading only; nothing is created, and a directory fails.
  virtual Opened open_read(const char* path) = 0;
  // Opens the list for writing only, creating it empty if it is missing, and takes the
  // host's hold on it so that a second run cannot write it at the same time. The old
  // contents stay until cut.
  virtual Opened open_list(const char* path) = 0;
  // Reads up to n bytes; 0 bytes and no failure is the end of the data. Waits for data that
  // has not come yet.
  virtual Moved read(Handle h, void* buf, std::size_t n) = 0;
  // Writes the n bytes. Fewer bytes with a failure when the device took only part of them.
  virtual Moved write(Handle h, const void* buf, std::size_t n) = 0;
  // Cuts the file to length 0. A device, which has no length, is left as it is.
  virtual std::optional<FailureKind> cut(Handle h) = 0;
  // Closes the handle. It is gone afterwards even when the close reports a failure.
  virtual std::optional<FailureKind> close(Handle h) = 0;
  // Where the cut or close that failed last was made, as Opened::address; 0 when the host
  // cannot tell. Asked right after the call that failed.
  virtual std::uint32_t failure_address() const { return 0; }

  // Whether the list, opened by the name list_path, would be the open file h, the way the
  // host knows files: every spelling of the name, and links, count as the same file.
  virtual bool is_same_file(Handle h, const char* list_path) = 0;

  // The host's naming rules: how names are resolved, whether a text can name no file, and
  // the longest path the host can open (at most kMaxPath).
  virtual Names names() const = 0;
  virtual bool is_bad_name(std::string_view text) const = 0;
  virtual std::size_t max_path() const = 0;

  // For Names::kCaseSearch: whether a name exists (a final link is not followed), and every
  // entry name of a directory; false when it cannot be read.
  virtual bool exists(const char* /*path*/) { return false; }
  virtual bool list_directory(const char* /*dir*/, NameVisitor& /*each*/) { return false; }

  // For Names::kDos: the current drive ('A' to 'Z'), and the current directory of a drive as
  // DOS gives it (no drive, no leading or trailing backslash; empty at the root), written
  // into out; false when the drive does not exist.
  virtual char current_drive() { return 'C'; }
  virtual bool current_directory(char /*drive*/, char* /*out*/, std::size_t /*cap*/,
                                 std::size_t& /*size*/) {
    return false;
  }

 protected:
  ~System() = default;
};

// The real host.
System& real_system();

}  // namespace host
