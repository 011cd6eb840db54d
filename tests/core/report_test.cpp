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

// Every kind's text, byte for byte, as the report shows it: one row for each kind, in the
// kinds' order, so a kind added without its row fails here.
TEST(ReportLine, KindTexts) {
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
      {K::kBadFileName, "Bad file name"},
      {K::kFileNotFound, "File not found"},
      {K::kInputPastEnd, "Input past end"},
      {K::kFieldTooLong, "String too long"},
      {K::kLineTooLong, "String too long"},
      {K::kSameFile, "File already open"},
      {K::kUnprintable, "Unprintable error"},
      // Never reported; were it ever, the report would have a text for it.
      {K::kEndRequested, "Unprintable error"},
  };
  ASSERT_EQ(rows.size(), core::kFailureKinds);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& [kind, text] = rows[i];
    EXPECT_EQ(static_cast<std::size_t>(kind), i) << "row " << i << " is out of the kinds' order";
    EXPECT_EQ(core::failure_text(kind), text) << text;
  }
}

}  // namespace
