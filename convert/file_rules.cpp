// The rules about files.
#include "convert/file_rules.hpp"

namespace convert {

using core::FailureKind;
using host::FileType;

std::optional<FailureKind> pwrd_refusal(FileType type) {
  switch (type) {
    case FileType::kDevice:
      return FailureKind::kBadFileName;
    case FileType::kDirectory:
      return FailureKind::kPathFileAccess;
    case FileType::kFile:
    case FileType::kPipe:
    // A type the host cannot tell is let through, as a file or a pipe is.
    case FileType::kUnknown:
      break;
  }
  return std::nullopt;
}

// The end request is tested first, so it survives on a device too; kDiskFull becomes kDeviceIo
// there, but stays as it is on a pipe.
FailureKind kind_on(FileType type, FailureKind kind) {
  if (kind == FailureKind::kEndRequested || type != FileType::kDevice) return kind;
  return FailureKind::kDeviceIo;
}

// Anything but a device, a pipe included, gives kDiskFull.
FailureKind short_write_kind(FileType type) {
  return type == FileType::kDevice ? FailureKind::kDeviceIo : FailureKind::kDiskFull;
}

host::Result write_whole(host::System& sys, host::Handle h, const void* buf, std::size_t n) {
  host::Result wrote = sys.write(h, buf, n);
  // A reported failure goes before the short count: an end request after 200 of 512 bytes must not
  // become kDiskFull, or ListWriter::write_out would drop the other 312.
  if (wrote.failure) {
    wrote.failure = kind_on(sys.type_of(h), *wrote.failure);
  } else if (wrote.count < n) {
    wrote.failure = short_write_kind(sys.type_of(h));
  }
  return wrote;
}

host::Result close_file(host::System& sys, host::Handle h) {
  const FileType type = sys.type_of(h);  // the handle is gone after the close
  host::Result closed = sys.close(h);
  if (closed.failure) closed.failure = kind_on(type, *closed.failure);
  return closed;
}

}  // namespace convert
