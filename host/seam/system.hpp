// The host's file calls, behind one seam: each host implements them with its own API, and
// tests put an in-memory disk behind them to inject the faults that a real disk seldom shows.
// Every call gives one result type, with the host's error already mapped onto the tool's
// failure kinds; what those kinds mean for the run (a short write, a device) is the core's
// to say. Paths are NUL-ended texts in fixed storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/failure.hpp"
#include "host/seam/path.hpp"

namespace host {

using core::FailureKind;

// An open file or standard stream: a descriptor on POSIX, a HANDLE's value on Windows, a DOS
// file handle.
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// The outcome of every file call. failure: the kind that the host's error stands for, or
// kEndRequested when a request to end cut a waiting call short. count: the bytes a read or
// write moved (also when it failed or stopped short). handle: the file an opening gave.
// address: where the failing call was made, when the host can tell, for the last-resort
// report; 0 when it cannot.
struct Result {
  std::optional<FailureKind> failure;
  std::size_t count = 0;
  Handle handle = kNoHandle;
  std::uint32_t address = 0;
};

// What a file is, as far as the tool's rules care.
enum class FileType : std::uint8_t {
  kFile,  // a file on a disk
  kDirectory,
  kDevice,   // a character or block device: a terminal, a printer, NUL, a disk itself
  kPipe,     // a pipe or FIFO
  kUnknown,  // the host cannot tell (or cannot tell before the file is opened)
};

class System {
 public:
  // The name under which this host opens the file that the operator typed (the command text
  // as spelled, before the upper-casing): its own naming rules, such as a case search of each
  // part or DOS's drives and current directories. A text that names no file the host can open
  // fails here (kBadFileName; kFileNotFound for a path longer than the host takes). The core
  // reports a failure here as one of opening PWRD, and passes out only to type_of_name and
  // open_read.
  virtual Result resolve(std::string_view typed, Path& out) = 0;
  // What the named file is, before it is opened; kUnknown where the host cannot tell. The core
  // refuses a device or a directory before opening it (opening a device alone may wait), and
  // asks type_of again once the file is open.
  virtual FileType type_of_name(const char* path) = 0;
  // Opens an existing file for reading only; nothing is created. The core closes what it
  // opened on every path out, a refused file included.
  virtual Result open_read(const char* path) = 0;
  // Opens the list, by its name in the current directory, for writing only, creating it empty
  // if it is missing, and takes the host's hold on it so that a second run cannot write it at
  // the same time. The old contents stay until cut.
  virtual Result open_list(const char* name) = 0;
  // Whether the list, by its name in the current directory, would be the open file h, the
  // way the host knows files: every spelling of the name, and links, count as the same file.
  // The core asks it with PWRD open and before the list is opened; true ends the run with
  // nothing opened, created or changed.
  virtual bool is_same_file(Handle h, const char* list_name) = 0;
  // Whether the open files h and list are one file, the way the host knows files. The core
  // asks it once the list is open and before anything is cut or written: the list's name may
  // lead elsewhere by then than when is_same_file looked, as when a link to h is renamed over
  // it meanwhile. True ends the run with the list closed unchanged.
  virtual bool is_same_open_file(Handle h, Handle list) = 0;
  // What the open file h is. The core asks it after an opening and after a failed or short
  // call (a failure on a device counts as a device error), and never after the close.
  virtual FileType type_of(Handle h) = 0;
  // Reads up to n bytes; 0 bytes and no failure is the end of the data, and fewer than n is
  // not. Waits for data that has not come yet.
  virtual Result read(Handle h, void* buf, std::size_t n) = 0;
  // Writes the n bytes, waiting for room as the device asks. Fewer bytes without a failure:
  // the device took only part of them, which the core judges by what the file is (a full
  // disk on a file).
  virtual Result write(Handle h, const void* buf, std::size_t n) = 0;
  // Cuts the file to length 0.
  virtual Result cut(Handle h) = 0;
  // Closes the handle. It is gone afterwards even when the close reports a failure.
  virtual Result close(Handle h) = 0;

 protected:
  ~System() = default;
};

}  // namespace host
