// The page's error table.
#include "host/web/failure_codes.hpp"

namespace web {

// Negates a file call's negative result to get the PageError, then picks the failure kind: -3
// becomes 3, kQuotaExceeded, and gives kDiskFull. A result of 0 or more is a success and must not
// come here.
core::FailureKind kind_of_page_error(int negative_code) {
  using core::FailureKind;
  switch (static_cast<PageError>(-negative_code)) {
    case PageError::kNotFound:
      return FailureKind::kFileNotFound;
    case PageError::kNotAllowed:
      return FailureKind::kPermissionDenied;
    case PageError::kQuotaExceeded:
      return FailureKind::kDiskFull;
    case PageError::kTypeMismatch:
      return FailureKind::kPathFileAccess;
    case PageError::kBadName:
      return FailureKind::kBadFileName;
    case PageError::kNoModification:
      return FailureKind::kPermissionDenied;
    case PageError::kNotReadable:
      return FailureKind::kDeviceIo;
    case PageError::kOther:
      break;
  }
  // Reached by kOther and by a number with no enumerator, such as 9 from -9, so an unknown code
  // still counts as a failure.
  return FailureKind::kDeviceIo;
}

}  // namespace web
