// Failure kinds and their report texts.
#include "app/failure_text.hpp"

namespace app {

std::string_view failure_text(host::FailureKind kind) {
  using K = host::FailureKind;
  switch (kind) {
    case K::kDiskFull:
      return "Disk full";
    case K::kPermissionDenied:
      return "Permission denied";
    case K::kPathFileAccess:
      return "Path/File access error";
    case K::kDeviceIo:
      return "Device I/O error";
    case K::kDeviceUnavailable:
      return "Device unavailable";
    case K::kDeviceTimeout:
      return "Device timeout";
    case K::kDeviceFault:
      return "Device fault";
    case K::kDiskNotReady:
      return "Disk not ready";
    case K::kDiskMedia:
      return "Disk-media error";
    case K::kOutOfPaper:
      return "Out of paper";
    case K::kOutOfMemory:
      return "Out of memory";
    case K::kStringSpaceCorrupt:
      return "String space corrupt";
    case K::kOutOfStackSpace:
      return "Out of stack space";
    case K::kBadFileName:
      return "Bad file name";
    case K::kFileNotFound:
      return "File not found";
    case K::kInputPastEnd:
      return "Input past end";
    case K::kFieldTooLong:
    case K::kLineTooLong:
      return "String too long";
    case K::kSameFile:
      return "File already open";
    case K::kUnprintable:
      break;
  }
  return "Unprintable error";
}

}  // namespace app
