// The POSIX host's read and write loops that every caller on this host uses (EINTR,
// non-blocking descriptors), and the file types.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "host/seam/system.hpp"

namespace host::posix {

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

}  // namespace host::posix
