// The failure kinds that cross the seam: each host maps its own error codes onto them in one
// table, and the core's error trap and last-resort report take them from there.
#pragma once

#include <cstdint>

namespace host {

enum class FailureKind : std::uint8_t {
  kDiskFull,
  kPermissionDenied,
  kPathFileAccess,
  kDeviceIo,
  kDeviceUnavailable,
  kDeviceTimeout,
  kDeviceFault,
  kDiskNotReady,
  kDiskMedia,
  kOutOfPaper,
  kOutOfMemory,
  // Never signalled: the tool's texts live in fixed storage, which cannot be found damaged.
  // The kind stays so that the report and the trap keep the rule that it is never trapped.
  kStringSpaceCorrupt,
  // Never signalled: a stack overflow kills the process before anything could report it. Kept
  // for the same rule as the kind above.
  kOutOfStackSpace,
  kBadFileName,
  kFileNotFound,
  kInputPastEnd,
  kFieldTooLong,
  kLineTooLong,
  kSameFile,
  // A kind without a text of its own; no step signals it, but the report has its text.
  kUnprintable,
};

// Where a failure was signalled, shown by the last-resort report as "SSSS:OOOO".
// Each step that can fail has its own fixed value, so a report names the step. A host whose
// report can give the real address of the failing call passes that instead (Failure::site).
enum class Site : std::uint32_t {
  kConsoleWrite = 0x0001'0010,
  kConsoleFlush = 0x0001'0020,
  kOpenPwrd = 0x0002'0010,
  kStatPwrd = 0x0002'0020,
  kReadPwrd = 0x0002'0030,
  kClosePwrd = 0x0002'0040,
  kFieldReader = 0x0002'0050,
  kSameFileGuard = 0x0003'0010,
  kOpenList = 0x0003'0020,
  kCutList = 0x0003'0030,
  kWriteList = 0x0003'0040,
  kCloseList = 0x0003'0050,
  kRecordLoop = 0x0004'0010,
  kMemory = 0x0005'0010,
};

// A failure as the trap takes it: its kind, and where it was signalled.
struct Failure {
  FailureKind kind;
  Site site;
  friend constexpr bool operator==(Failure, Failure) = default;
};

}  // namespace host
