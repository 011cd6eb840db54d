// The Windows host's shared pieces: handles as the seam carries them, and the whole-buffer
// write that the files and the console share.
#pragma once

#include <windows.h>

#include <cstddef>

#include "core/failure.hpp"
#include "host/seam/system.hpp"

namespace host::win32 {

// The seam carries handles as integers, so host-neutral code holds no Windows type. A HANDLE
// is a value that only the system reads, never dereferenced here: the cast back to one takes
// nothing from the optimizer.
inline HANDLE native(Handle h) {
  return reinterpret_cast<HANDLE>(h);  // NOLINT(performance-no-int-to-ptr)
}
inline Handle seam(HANDLE h) {
  return reinterpret_cast<Handle>(h);
}

// Writes all n bytes. On a disk file a short count means the disk took only part of them,
// and nothing more is written; on a pipe or a device the rest is retried.
Result write_all(HANDLE h, const void* buf, std::size_t n);

// What the open handle h is.
FileType type_of_handle(HANDLE h);

}  // namespace host::win32
