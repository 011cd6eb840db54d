// The last-resort report's texts and line.
#include "core/report.hpp"

namespace core {

using namespace std::string_view_literals;

// Builds the last-resort report's single line in fixed storage, with no allocation. report_line
// starts with the text that failure_text gives for the kind, then adds the fixed words and the
// site, each piece going through the one bounded append.
std::string_view failure_text(FailureKind kind) {
  using K = FailureKind;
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
    // Both kinds share one text, so in the report only the site can tell them apart.
    case K::kFieldTooLong:
    case K::kLineTooLong:
      return "String too long"sv;
    case K::kSameFile:
      return "File already open"sv;
    case K::kUnprintable:
    case K::kEndRequested:  // never reported: the run ends as the request asks
      break;
  }
  // Outside the switch, which has no default, so a value that is no listed kind also gets a text.
  return "Unprintable error"sv;
}

namespace {

void append(ReportLine& line, std::string_view text) {
  for (char c : text) {
    // Once the line is full, further characters are dropped and size stays at the array's length.
    if (line.size < line.bytes.size()) line.bytes[line.size++] = c;
  }
}

// Four hexadecimal digits, upper case.
void append_hex4(ReportLine& line, unsigned value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  // Highest digit first, leading zeros kept: 0x0030 gives "0030". Bits above the low 16 are
  // ignored.
  for (int shift = 12; shift >= 0; shift -= 4) {
    const char digit[1] = {kDigits[(value >> shift) & 0xF]};
    append(line, std::string_view(digit, 1));
  }
}

}  // namespace

ReportLine report_line(Failure failure) {
  const auto site = static_cast<std::uint32_t>(failure.site);
  ReportLine line;
  append(line, failure_text(failure.kind));
  append(line, " in "sv);
  append(line, "line "sv);
  append(line, "No line number in "sv);
  append(line, "module "sv);
  append(line, "TIERSYNC"sv);
  append(line, " at address "sv);
  // The high half goes before the colon and the low half after it: kReadPwrd, 0x00020030, shows as
  // 0002:0030.
  append_hex4(line, static_cast<unsigned>(site >> 16));
  append(line, ":"sv);
  append_hex4(line, static_cast<unsigned>(site & 0xFFFF));
  return line;
}

}  // namespace core
