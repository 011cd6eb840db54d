// The tool's rules about the files it meets, stated once over what a host answers: the
// file's type and the count a write took. Every caller of a file call goes through these,
// so no host writes the rules again.
#pragma once

#include <cstddef>
#include <optional>

#include "core/failure.hpp"
#include "host/seam/system.hpp"

namespace convert {

// PWRD names a file or a pipe, never a device: a terminal, a serial line or a device of endless
// bytes would block the run or feed it for ever, and the null device gives nothing to convert.
// A directory holds no data to read.
std::optional<core::FailureKind> pwrd_refusal(host::FileType type);

// A failure on a device is a device error, whatever the host's code says: a device has no
// disk to be full. A request to end stays what it is.
core::FailureKind kind_on(host::FileType type, core::FailureKind kind);

// A write that a file takes only in part has met a full disk; a device that does has failed.
core::FailureKind short_write_kind(host::FileType type);

// Only a file on a disk has a length to cut; a device or a pipe is left as it is.
constexpr bool has_length(host::FileType type) {
  return type == host::FileType::kFile;
}

// Writes all n bytes to h, and gives the failure that the rules above make of the result.
// A request to end that cut the write short comes back as it is, with the count written.
host::Result write_whole(host::System& sys, host::Handle h, const void* buf, std::size_t n);

// Closes h, and gives the close's result with the failure that the rules make of it.
host::Result close_file(host::System& sys, host::Handle h);

}  // namespace convert
