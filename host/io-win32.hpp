// The Windows host's shared pieces: handles as the seam carries them, the failure kind of
// the last error on a handle, and the whole-buffer write that the files and the console share.
#pragma once

#include <windows.h>

#include <cstddef>

#include "host/failure.hpp"
#include "host/system.hpp"

namespace host::win32 {

inline HANDLE native(Handle h) {
  return reinterpret_cast<HANDLE>(h);
}
inline Handle seam(HANDLE h) {
  return reinterpret_cast<Handle>(h);
}

// The kind that GetLastError stands for on h. A character device gives the device kind
// whatever the code says, since it has no disk to be full.
FailureKind last_kind(HANDLE h);

// Writes all n bytes. On a disk file a short count means the disk took only part of them,
// and nothing more is written; on a pipe or a device the rest is retried.
Moved write_all(HANDLE h, const void* buf, std::size_t n);

// For a crash: the console's cursor and keyboard mode back, with no failure to report.
void console_emergency_restore();

}  // namespace host::win32
