// The POSIX host's shared pieces: the one table from errno to failure kinds, and the read
// and write loops that every caller on this host uses (EINTR, non-blocking descriptors).
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "host/failure.hpp"
#include "host/system.hpp"

namespace host::posix {

// The kind that a refused call on fd stands for. A character device gives the device kind
// whatever errno says, since it has no disk to be full.
FailureKind kind_of(int err, int fd);

// The kind that errno stands for on a regular file or a pipe.
FailureKind kind_of_errno(int err);

// Reads up to n bytes. A request to end cuts the read short (ended); any other EINTR is
// retried, and a descriptor left non-blocking by an earlier
// program is waited on with poll, so "no byte yet" is never taken as the end.
Moved read_some(int fd, void* buf, std::size_t n);

// Writes all n bytes to fd. On a regular file a short write means the disk took only part
// of them, and nothing more is written; on a pipe or a terminal the rest is retried. A request
// to end cuts the write short, with what went out so far (ended).
Moved write_all(int fd, const void* buf, std::size_t n);

// Async-signal-safe pieces of the terminal for the signal handlers: the emergency restore
// before a crash ends the process, and, after the process continues, single-key mode again
// and a note for the screen writer. The latter writes nothing to the terminal, so it can
// never land between two parts of a sequence that a write left half sent.
void terminal_emergency_restore();
void terminal_reapply_mode();

// The request to end, as the signal handlers file it: its signal number, or 0.
int pending_request();
// Whether a request to end is pending and may cut a call short: the ending does not hold it.
bool request_cuts_calls();
void hold_requests(bool hold);

// True once per window resize.
bool take_resize();

// Whether fd is a terminal that this run may use as its console.
bool is_console(int fd);

// True once after each continue noted since the last call: the terminal's cursor, pen,
// cursor visibility and scroll region may all have been changed meanwhile.
bool take_continued();

}  // namespace host::posix
