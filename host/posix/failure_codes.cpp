// The one table from errno values to failure kinds.
#include "host/posix/failure_codes.hpp"

#include <cerrno>

namespace host::posix {

FailureKind kind_of_errno(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FailureKind::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return FailureKind::kPermissionDenied;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return FailureKind::kFileNotFound;
    case ENOMEM:
      return FailureKind::kOutOfMemory;
    case EIO:
      return FailureKind::kDeviceIo;
    case ENXIO:
    case ENODEV:
      return FailureKind::kDeviceUnavailable;
    case ENOMEDIUM:
      return FailureKind::kDiskNotReady;
    case EMEDIUMTYPE:
      return FailureKind::kDiskMedia;
    case ETIMEDOUT:
      return FailureKind::kDeviceTimeout;
    default:
      return FailureKind::kPathFileAccess;
  }
}

}  // namespace host::posix
