// Failure kinds and their report texts.
#include "host/failure.hpp"

namespace host {

// Gives a failure kind its fixed text, tells whether it may be trapped, and raises it as a thrown
// Failure. The texts are string literals, so a returned view stays valid for the whole run.
// Throwing does not consult is_trappable, so the catching side has to ask.
std::string_view failure_text(FailureKind kind) {
  switch (kind) {
    case FailureKind::kDiskFull:
      return "Disk full";
    case FailureKind::kPermissionDenied:
      return "Permission denied";
    case FailureKind::kPathFileAccess:
      return "Path/File access error";
    case FailureKind::kDeviceIo:
      return "Device I/O error";
    case FailureKind::kDeviceUnavailable:
      return "Device unavailable";
    case FailureKind::kDeviceTimeout:
      return "Device timeout";
    case FailureKind::kDeviceFault:
      return "Device fault";
    case FailureKind::kDiskNotReady:
      return "Disk not ready";
    case FailureKind::kDiskMedia:
      return "Disk-media error";
    case FailureKind::kOutOfPaper:
      return "Out of paper";
    case FailureKind::kOutOfMemory:
      return "Out of memory";
    case FailureKind::kStringSpaceCorrupt:
      return "String space corrupt";
    case FailureKind::kOutOfStackSpace:
      return "Out of stack space";
    case FailureKind::kBadFileName:
      return "Bad file name";
    case FailureKind::kFileNotFound:
      return "File not found";
    case FailureKind::kInputPastEnd:
      return "Input past end";
    // Two kinds share this text, so the text alone cannot tell them apart.
    case FailureKind::kFieldTooLong:
    case FailureKind::kLineTooLong:
      return "String too long";
    case FailureKind::kSameFile:
      return "File already open";
    // Leaves the switch for the final return, which also answers a value outside the enumerators.
    case FailureKind::kUnprintable:
      break;
  }
  return "Unprintable error";
}

// Lists only the exceptions, so a newly added kind is trappable by default.
bool is_trappable(FailureKind kind) {
  return kind != FailureKind::kStringSpaceCorrupt && kind != FailureKind::kOutOfStackSpace;
}

// Never returns: control leaves by the throw, unwinding the caller's locals.
void signal_failure(FailureKind kind, Site site) {
  throw Failure(kind, site);
}

}  // namespace host
