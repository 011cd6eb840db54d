// The Windows host's shared pieces: handles as the seam carries them, the failure kind of
// the last error on a handle, the whole-buffer write that the files and the console share,
// and the request to end as the control handler files it.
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

// The kind that GetLastError stands for.
FailureKind last_kind();

// Writes all n bytes. On a disk file a short count means the disk took only part of them,
// and nothing more is written; on a pipe or a device the rest is retried.
Result write_all(HANDLE h, const void* buf, std::size_t n);

// What the open handle h is.
FileType type_of_handle(HANDLE h);

// Whether h is the console: only a console handle has a console mode, so a file, a pipe or
// NUL is redirected.
bool is_console(Handle h);

// For a crash: the console's cursor and keyboard mode back, with no failure to report.
void console_emergency_restore();

// Files a request to end from the control handler's thread: the console event number plus
// one.
void file_request(int request);

// Whether standard output h is the console: a console handle that may be written, a
// write-only one (cmd's >CON or >CONOUT$) included. One that cannot be written is redirected
// output whose writes fail.
bool is_console_output(Handle h);

}  // namespace host::win32
