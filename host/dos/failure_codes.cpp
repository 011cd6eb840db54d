// The DOS tables from error codes and critical device errors to failure kinds.
#include "host/dos/failure_codes.hpp"

namespace dos {
namespace {

using core::FailureKind;

struct ErrorRow {
  uint16_t code;
  FailureKind kind;
};

// DOS error codes (AX after a failed call on DOS 2.x, AH=59h's AX from DOS 3.0 on). Codes 13h
// to 1Fh are the critical errors 0 to 0Ch as a failed call reports them afterwards.
constexpr ErrorRow kErrorRows[] = {
    {0x02, FailureKind::kFileNotFound},       // file not found
    {0x03, FailureKind::kFileNotFound},       // path not found
    {0x12, FailureKind::kFileNotFound},       // no more files
    {0x08, FailureKind::kOutOfMemory},        // insufficient memory
    {0x0F, FailureKind::kDeviceUnavailable},  // invalid drive
    {0x13, FailureKind::kPermissionDenied},   // write-protected
    {0x14, FailureKind::kDeviceUnavailable},  // unknown unit
    {0x15, FailureKind::kDiskNotReady},       // drive not ready
    {0x16, FailureKind::kDeviceIo},           // unknown command
    {0x17, FailureKind::kDeviceIo},           // data error (CRC)
    {0x18, FailureKind::kDeviceIo},           // bad request structure length
    {0x19, FailureKind::kDeviceIo},           // seek error
    {0x1A, FailureKind::kDiskMedia},          // unknown media type
    {0x1B, FailureKind::kDeviceIo},           // sector not found
    {0x1C, FailureKind::kOutOfPaper},         // printer out of paper
    {0x1D, FailureKind::kDeviceFault},        // write fault
    {0x1E, FailureKind::kDeviceIo},           // read fault
    {0x1F, FailureKind::kDeviceIo},           // general failure
    {0x20, FailureKind::kPermissionDenied},   // sharing violation
    {0x21, FailureKind::kPermissionDenied},   // lock violation
    {0x22, FailureKind::kDiskMedia},          // invalid disk change
    {0x24, FailureKind::kPermissionDenied},   // sharing buffer overflow
    {0x27, FailureKind::kDiskFull},           // disk full (DOS 4 and later)
};

constexpr bool codes_are_unique() {
  for (const ErrorRow& a : kErrorRows) {
    int seen = 0;
    for (const ErrorRow& b : kErrorRows) seen += a.code == b.code;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(codes_are_unique(), "a code listed twice leaves its second row unreachable");

// Critical error codes (DI's low byte at INT 24h); kWriteProtected is with the record.
constexpr uint8_t kUnknownUnit = 0x01;
constexpr uint8_t kNotReady = 0x02;
constexpr uint8_t kUnknownMedia = 0x07;
constexpr uint8_t kOutOfPaper = 0x09;
constexpr uint8_t kWriteFault = 0x0A;
constexpr uint8_t kSharingViolation = 0x0D;
constexpr uint8_t kLockViolation = 0x0E;
constexpr uint8_t kAnyCode = 0xFF;

enum class Device : uint8_t { kAny, kDisk, kCharacter };

struct CriticalRow {
  uint8_t code;
  Device device;
  FailureKind kind;
};

// In the order the rows apply: the first that fits gives the kind.
constexpr CriticalRow kCriticalRows[] = {
    {kSharingViolation, Device::kAny, FailureKind::kPermissionDenied},
    {kLockViolation, Device::kAny, FailureKind::kPermissionDenied},
    {kWriteProtected, Device::kAny, FailureKind::kPermissionDenied},
    {kUnknownUnit, Device::kAny, FailureKind::kDeviceUnavailable},
    {kOutOfPaper, Device::kAny, FailureKind::kOutOfPaper},
    {kWriteFault, Device::kAny, FailureKind::kDeviceFault},
    {kNotReady, Device::kDisk, FailureKind::kDiskNotReady},
    {kUnknownMedia, Device::kDisk, FailureKind::kDiskMedia},
    {kAnyCode, Device::kDisk, FailureKind::kDeviceIo},
    {kNotReady, Device::kCharacter, FailureKind::kDeviceTimeout},
    {kAnyCode, Device::kCharacter, FailureKind::kDeviceIo},
};

}  // namespace

FailureKind kind_of_error(uint16_t code) {
  for (const ErrorRow& row : kErrorRows) {
    if (row.code == code) return row.kind;
  }
  return FailureKind::kPathFileAccess;
}

FailureKind kind_of_critical(uint8_t code, uint8_t flags, uint16_t device_attributes) {
  // An error outside a disk's read or write (flags bit 7) names its device by the header.
  const Device device = (flags & kCriticalNotDisk) != 0 && (device_attributes & kCharacterDevice)
                            ? Device::kCharacter
                            : Device::kDisk;
  for (const CriticalRow& row : kCriticalRows) {
    if ((row.code == code || row.code == kAnyCode) &&
        (row.device == Device::kAny || row.device == device)) {
      return row.kind;
    }
  }
  return FailureKind::kDeviceIo;
}

}  // namespace dos
