// Failure signalling: a failing step hands a failure kind to the error trap and is abandoned.
// The one carrier is the Failure exception; nothing else reports errors between steps.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

namespace host {

// Each host maps its own error codes onto these kinds in one table (posix_io.cpp, and the
// Windows host's table).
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
  // Never signalled: the tool's texts live in std::string, which cannot be found damaged. The
  // kind stays so that the report and the trap keep the rule that it is never trapped.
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
// Each step that can fail has its own fixed value, so a report names the step.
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

// Text that the last-resort report shows for a kind.
std::string_view failure_text(FailureKind kind);

// Whether the error trap may take this kind at all (two kinds are never trapped).
bool is_trappable(FailureKind kind);

class Failure : public std::exception {
 public:
  Failure(FailureKind kind, Site site) : kind_(kind), site_(site) {}
  FailureKind kind() const { return kind_; }
  Site site() const { return site_; }
  const char* what() const noexcept override { return "tiersync failure"; }

 private:
  FailureKind kind_;
  Site site_;
};

// Signals a failure of the current step. Never returns.
[[noreturn]] void signal_failure(FailureKind kind, Site site);

}  // namespace host
