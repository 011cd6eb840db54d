// Failure kinds and their report texts.
#include "app/failure_text.hpp"

namespace app {

using namespace std::string_view_literals;

// Maps a kind to its fixed text. The views point at string literals, which have static storage, so
// a caller may keep one for as long as it likes.
std::string_view failure_text(core::FailureKind kind) {
  using K = core::FailureKind;
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a new kind that has no case here.
  switch (kind) {
    case K::kDiskFull:
      return "Disk full"sv;
    case K::kPermissionDenied:
      return "Permission denied"sv;
    case K::kPathFileAccess:
      return "Path/File access error"sv;
    case K::kDeviceIo:
      return "Device I/O error"sv;
    case K::kDeviceUnavailable:
      return "Device unavailable"sv;
    case K::kDeviceTimeout:
      return "Device timeout"sv;
    case K::kDeviceFault:
      return "Device fault"sv;
    case K::kDiskNotReady:
      return "Disk not ready"sv;
    case K::kDiskMedia:
      return "Disk-media error"sv;
    case K::kOutOfPaper:
      return "Out of paper"sv;
    case K::kOutOfMemory:
      return "Out of memory"sv;
    case K::kStringSpaceCorrupt:
      return "String space corrupt"sv;
    case K::kOutOfStackSpace:
      return "Out of stack space"sv;
    case K::kBadFileName:
      return "Bad file name"sv;
    case K::kFileNotFound:
      return "File not found"sv;
    case K::kInputPastEnd:
      return "Input past end"sv;
    // Two kinds share one text, so the text alone does not tell a field that was too long from a
    // line.
    case K::kFieldTooLong:
    case K::kLineTooLong:
      return "String too long"sv;
    case K::kSameFile:
      return "File already open"sv;
    case K::kUnprintable:
    case K::kEndRequested:  // never reported: the run ends as the request asks
      break;
  }
  // Reached by the kinds that break out above and by a value that matches no case, so the result
  // is never empty.
  return "Unprintable error"sv;
}

}  // namespace app
