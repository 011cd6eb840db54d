// The tool's failure vocabulary and its one failure path: the kinds a failure can be, the
// step it is reported at, and the entry that hands it to the run's error trap. Hosts map
// their own error codes onto these kinds; nothing here knows a host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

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
  // Not a fault: the run was asked to end (a terminating signal, the console closed) while a
  // call waited. The run ends as the request asks, after closing its files; it is never
  // reported. It stays the last kind: kFailureKinds counts up to it.
  kEndRequested,
};

// How many kinds there are, so that a table over every kind can be checked to be whole.
inline constexpr std::size_t kFailureKinds =
    static_cast<std::size_t>(FailureKind::kEndRequested) + 1;

// Where a failure was signalled, shown by the last-resort report as "SSSS:OOOO".
// Each step that can fail has its own fixed value, so a report names the step. A host whose
// report can give the real address of the failing call passes that instead (site_of).
enum class Site : std::uint32_t {
  kConsoleWrite = 0x0001'0010,
  kConsoleFlush = 0x0001'0020,
  kKeyboard = 0x0001'0030,
  kOpenPwrd = 0x0002'0010,
  kReadPwrd = 0x0002'0030,
  kClosePwrd = 0x0002'0040,
  kFieldReader = 0x0002'0050,
  kSameFileGuard = 0x0003'0010,
  kOpenList = 0x0003'0020,
  kCutList = 0x0003'0030,
  kWriteList = 0x0003'0040,
  kCloseList = 0x0003'0050,
  kRecordLoop = 0x0004'0010,
};

// The site that a failure of a call is reported at: the call's own address where the host
// gave one (as the host encodes it: a segment and an offset, say), else the step's fixed site.
constexpr Site site_of(std::uint32_t address, Site step) {
  return address != 0 ? static_cast<Site>(address) : step;
}

// A failure as the trap takes it: its kind, and where it was signalled.
struct Failure {
  FailureKind kind;
  Site site;
  friend constexpr bool operator==(Failure, Failure) = default;
};

// What takes a signalled failure: the run's ending, or a test's stand-in.
class Trap {
 public:
  [[noreturn]] virtual void fail(Failure failure) = 0;

 protected:
  ~Trap() = default;
};

// The trap that signal_failure hands failures to from now on (nullptr: none).
void install_trap(Trap* trap);

// Signals a failure of the current step, which is abandoned with everything above it.
// Nothing is resumed, so nothing unwinds: the trap ends the run and never returns.
[[noreturn]] void signal_failure(FailureKind kind, Site site);

}  // namespace core
