// The POSIX host's shared pieces: the one table from errno to failure kinds, the read and
// write loops that every caller on this host uses (EINTR, non-blocking descriptors).
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "host/seam/system.hpp"

namespace host::posix {

// The kind that errno stands for.
FailureKind kind_of_errno(int err);

// Reads up to n bytes. A request to end cuts the read short (kEndRequested); any other EINTR
// is retried, and a descriptor left non-blocking by an earlier program is waited on with
// poll, so "no byte yet" is never taken as the end.
Result read_some(int fd, void* buf, std::size_t n);

// Writes all n bytes to fd. On a regular file a short write means the disk took only part of
// them: the count comes back short and nothing more is written. On a pipe or a terminal the
// rest is retried. A request to end that arrives while the write waits cuts it short, with
// what went out so far (kEndRequested).
Result write_all(int fd, const void* buf, std::size_t n);

// What a file of this mode is: a character or block device is a device.
FileType type_of_mode(mode_t mode);
// What the open descriptor fd is.
FileType type_of_fd(int fd);

// Async-signal-safe pieces of the terminal for the signal handlers: the emergency restore
// before a crash ends the process, and, after the process continues, single-key mode again
// and a note for the screen writer. The latter writes nothing to the terminal, so it can
// never land between two parts of a sequence that a write left half sent.
void terminal_emergency_restore();
void terminal_reapply_mode();

// Clears the mark of a window resize: true when there was one since the last call.
bool clear_resize();

// Clears the mark of a continue: true when there was one since the last call, and the
// terminal's cursor, pen, cursor visibility and scroll region may all have been changed.
bool clear_continued();

}  // namespace host::posix
