// The one table from Windows error codes to failure kinds.
#include "host/win32/failure_codes.hpp"

#include <windows.h>

#include <array>

namespace host {
namespace {

struct Row {
  DWORD code;
  FailureKind kind;
};

constexpr std::array kRows{
    // Full, as the errno table also counts a file grown past its limit.
    Row{ERROR_DISK_FULL, FailureKind::kDiskFull},
    Row{ERROR_HANDLE_DISK_FULL, FailureKind::kDiskFull},
    Row{ERROR_FILE_TOO_LARGE, FailureKind::kDiskFull},
    // Refused: a write-protected disk reports as a sharing or lock violation does.
    Row{ERROR_WRITE_PROTECT, FailureKind::kPermissionDenied},
    Row{ERROR_ACCESS_DENIED, FailureKind::kPermissionDenied},
    Row{ERROR_SHARING_VIOLATION, FailureKind::kPermissionDenied},
    Row{ERROR_LOCK_VIOLATION, FailureKind::kPermissionDenied},
    Row{ERROR_NETWORK_ACCESS_DENIED, FailureKind::kPermissionDenied},
    // Nothing there: a missing file, folder, drive, server or share.
    Row{ERROR_FILE_NOT_FOUND, FailureKind::kFileNotFound},
    Row{ERROR_PATH_NOT_FOUND, FailureKind::kFileNotFound},
    Row{ERROR_INVALID_DRIVE, FailureKind::kFileNotFound},
    Row{ERROR_BAD_NETPATH, FailureKind::kFileNotFound},
    Row{ERROR_BAD_NET_NAME, FailureKind::kFileNotFound},
    // A name that can name nothing.
    Row{ERROR_INVALID_NAME, FailureKind::kBadFileName},
    Row{ERROR_BAD_PATHNAME, FailureKind::kBadFileName},
    Row{ERROR_FILENAME_EXCED_RANGE, FailureKind::kBadFileName},
    Row{ERROR_DIRECTORY, FailureKind::kBadFileName},
    Row{ERROR_NOT_ENOUGH_MEMORY, FailureKind::kOutOfMemory},
    Row{ERROR_OUTOFMEMORY, FailureKind::kOutOfMemory},
    // Device errors, as the critical-error callback reported them on DOS.
    Row{ERROR_BAD_UNIT, FailureKind::kDeviceUnavailable},
    Row{ERROR_DEV_NOT_EXIST, FailureKind::kDeviceUnavailable},
    Row{ERROR_NOT_READY, FailureKind::kDiskNotReady},
    Row{ERROR_WRITE_FAULT, FailureKind::kDeviceFault},
    Row{ERROR_OUT_OF_PAPER, FailureKind::kOutOfPaper},
    Row{ERROR_NOT_DOS_DISK, FailureKind::kDiskMedia},
    Row{ERROR_UNRECOGNIZED_MEDIA, FailureKind::kDiskMedia},
    Row{ERROR_CRC, FailureKind::kDiskMedia},
    Row{ERROR_SECTOR_NOT_FOUND, FailureKind::kDiskMedia},
    Row{ERROR_SEM_TIMEOUT, FailureKind::kDeviceTimeout},
};

constexpr bool codes_are_unique() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    for (std::size_t j = i + 1; j < kRows.size(); ++j) {
      if (kRows[i].code == kRows[j].code) return false;
    }
  }
  return true;
}
static_assert(codes_are_unique(), "a code listed twice leaves its second row unreachable");

}  // namespace

FailureKind kind_from_win32_error(std::uint32_t code) {
  for (const Row& row : kRows) {
    if (row.code == code) return row.kind;
  }
  return FailureKind::kDeviceIo;
}

namespace win32 {

FailureKind last_kind() {
  return kind_from_win32_error(GetLastError());
}

}  // namespace win32
}  // namespace host
