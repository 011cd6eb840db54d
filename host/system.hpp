// The host's file calls, behind one seam: each host implements it with its own API, and tests
// put an in-memory disk behind it to inject the faults that a real disk seldom shows.
// Errors cross the seam already mapped onto the tool's failure kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/failure.hpp"

namespace host {

// An open file or standard stream: a descriptor on POSIX, a HANDLE's value on Windows.
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// How the host knows a file, whatever name it was reached by: two handles or names refer to
// the same file exactly when their identities are equal.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// The outcome of a call that opens, reads or writes: the handle or byte count, and, when the
// call failed or stopped short, the failure kind that the host's error stands for.
struct Opened {
  Handle handle = kNoHandle;
  std::optional<FailureKind> failure;
};
struct Moved {
  std::size_t bytes = 0;
  std::optional<FailureKind> failure;
};

class System {
 public:
  virtual ~System() = default;

  // Opens an existing file for reading only; nothing is created, and a directory fails.
  virtual Opened open_read(const std::string& path) = 0;
  // Opens the list for writing only, creating it empty if it is missing, and takes the
  // host's exclusive hold on it so that a second run cannot write it at the same time. The
  // old contents stay until cut.
  virtual Opened open_list(const std::string& path) = 0;
  // Reads up to n bytes; 0 bytes and no failure is the end of the data. Waits for data that
  // has not come yet.
  virtual Moved read(Handle h, void* buf, std::size_t n) = 0;
  // Writes the n bytes. Fewer bytes with a failure when the device took only part of them.
  virtual Moved write(Handle h, const void* buf, std::size_t n) = 0;
  // Cuts the file to length 0. A device, which has no length, is left as it is.
  virtual std::optional<FailureKind> cut(Handle h) = 0;
  // Closes the handle. It is gone afterwards even when the close reports a failure.
  virtual std::optional<FailureKind> close(Handle h) = 0;

  // The identity of an open file, and of the file a name refers to (links followed), or
  // nothing when there is no such file.
  virtual std::optional<FileId> identity(Handle h) = 0;
  virtual std::optional<FileId> identity_of(const std::string& path) = 0;

  // The lookups of path resolution. exists does not follow a final link.
  virtual bool exists(const std::string& path) = 0;
  // Calls each with every entry name of the directory; false when it cannot be read.
  virtual bool list_directory(const std::string& dir,
                              const std::function<void(std::string_view)>& each) = 0;

  // The host's naming rules: whether the file system already ignores the case of names,
  // whether a text can name no file, and the longest path the host can open.
  virtual bool names_ignore_case() const = 0;
  virtual bool is_bad_name(std::string_view text) const = 0;
  virtual std::size_t max_path() const = 0;
};

// The real host.
System& real_system();

}  // namespace host
