// The last-resort report's line and texts, byte for byte.
#include "core/report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using K = core::FailureKind;
using S = core::Site;

// The address is the site's 32-bit value as two groups of four upper-case hex digits, high half
// first and zero-filled: 0xABCDEF01 gives ABCD:EF01.
TEST(ReportLine, PiecesAndLocation) {
  EXPECT_EQ(core::report_line({K::kDiskFull, S::kCloseList}).view(),
            "Disk full in line No line number in module TIERSYNC at address 0003:0050");
  EXPECT_EQ(core::report_line({K::kUnprintable, S::kRecordLoop}).view(),
            "Unprintable error in line No line number in module TIERSYNC at address 0004:0010");
  // Eight nonzero digits show that neither half is cut or swapped, which the mostly zero addresses
  // above show less clearly.
  EXPECT_EQ(core::report_line({K::kDeviceIo, static_cast<S>(0xABCD'EF01)}).view(),
            "Device I/O error in line No line number in module TIERSYNC at address ABCD:EF01");
}

// Every kind's text, byte for byte, as the report shows it.
TEST(ReportLine, KindTexts) {
  // The texts carry no blank, full stop or CR LF at the end, since report_line continues straight
  // on with " in line".
  const std::vector<std::pair<K, std::string>> rows = {
      {K::kDiskFull, "Disk full"},
      {K::kPermissionDenied, "Permission denied"},
      {K::kPathFileAccess, "Path/File access error"},
      {K::kDeviceIo, "Device I/O error"},
      {K::kDeviceUnavailable, "Device unavailable"},
      {K::kDeviceTimeout, "Device timeout"},
      {K::kDeviceFault, "Device fault"},
      {K::kDiskNotReady, "Disk not ready"},
      {K::kDiskMedia, "Disk-media error"},
      {K::kOutOfPaper, "Out of paper"},
      {K::kOutOfMemory, "Out of memory"},
      {K::kStringSpaceCorrupt, "String space corrupt"},
      {K::kOutOfStackSpace, "Out of stack space"},
      {K::kUnprintable, "Unprintable error"},
  };
  // EXPECT rather than ASSERT, so one wrong text does not hide the later ones.
  for (const auto& [kind, text] : rows) EXPECT_EQ(core::failure_text(kind), text);
}

}  // namespace
