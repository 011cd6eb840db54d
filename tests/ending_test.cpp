// Error trap, ending and last-resort report, with redirected output into a file.
#include "app/ending.hpp"

#include <gtest/gtest.h>

#include "memory_system.hpp"

namespace {

using testing_support::MemorySystem;

// report_line returns the bare line; the CR LF before and after it appear only when take_failure
// writes the report, as the tests below expect.
TEST(ReportLine, PiecesAndLocation) {
  EXPECT_EQ(app::report_line(host::Failure(host::FailureKind::kDiskFull, host::Site::kCloseList)),
            "Disk full in line No line number in module TIERSYNC at address 0003:0050");
  EXPECT_EQ(app::report_line(host::Failure(host::FailureKind::kUnprintable, host::Site::kMemory)),
            "Unprintable error in line No line number in module TIERSYNC at address 0005:0010");
}

// Every kind's text, byte for byte, as the report shows it.
TEST(ReportLine, KindTexts) {
  using K = host::FailureKind;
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
  for (const auto& [kind, text] : rows) EXPECT_EQ(host::failure_text(kind), text);
}

// An ending whose redirected output goes to a file of the in-memory disk.
struct Rig {
  // Members are built in this order and destroyed in reverse. sys must come first, since the
  // others are built from it, and out must be open before console and ending receive the handle.
  MemorySystem sys;
  host::Handle out = sys.open_list("out").handle;
  app::Console console{sys, true, out};
  host::Keyboard keyboard{sys, false, host::kNoHandle};
  convert::Conversion conversion{sys};
  app::Ending ending{console, keyboard, conversion, sys, {host::kNoHandle, out, false, false}};
  std::string output() { return sys.files["out"].bytes; }
};

// Once armed, the trap answers this kind itself, with no report line or address.
TEST(Ending, TrapWritesTheEmptyLineAndTheMessage) {
  Rig rig;
  rig.ending.arm();
  EXPECT_EQ(rig.ending.take_failure(
                host::Failure(host::FailureKind::kInputPastEnd, host::Site::kFieldReader)),
            0);
  EXPECT_EQ(rig.output(), "\r\nError while reading file or file not found!\r\n");
}

// Two ways lead past the trap: it was not armed, or the kind is one it does not take even when
// armed, here out of stack space and corrupt string space.
TEST(Ending, UntrappedFailuresGiveTheReport) {
  struct Case {
    bool armed;
    host::FailureKind kind;
    std::string text;
  };
  for (const Case& c :
       {Case{false, host::FailureKind::kDiskFull, "Disk full"},
        Case{true, host::FailureKind::kOutOfStackSpace, "Out of stack space"},
        Case{true, host::FailureKind::kStringSpaceCorrupt, "String space corrupt"}}) {
    // A fresh rig for each case, since arming and the bytes in the output file would carry over to
    // the next.
    Rig rig;
    if (c.armed) rig.ending.arm();
    EXPECT_EQ(rig.ending.take_failure(host::Failure(c.kind, host::Site::kWriteList)), 0);
    EXPECT_EQ(
        rig.output(),
        "\r\n" + c.text + " in line No line number in module TIERSYNC at address 0003:0040\r\n");
  }
}

// The trap is armed, yet a failure that arrives while handling is set goes to the report, so the
// trap is not entered twice.
TEST(Ending, SecondFailureWhileHandlingGoesToTheReport) {
  Rig rig;
  rig.ending.arm();
  rig.ending.end_run();  // handling is set from here on
  EXPECT_TRUE(rig.ending.handling());
  rig.ending.take_failure(host::Failure(host::FailureKind::kDeviceIo, host::Site::kReadPwrd));
  // Searches instead of comparing the whole output, so text that end_run itself may write does not
  // matter.
  EXPECT_EQ(rig.output().find("Error while"), std::string::npos);
  EXPECT_NE(rig.output().find("Device I/O error in line"), std::string::npos);
}

TEST(Ending, FailureWhileTheTrapWritesGoesToTheReport) {
  Rig rig;
  rig.sys.write_fail_at = 0;  // the trap's empty line is refused; later writes get through
  rig.ending.arm();
  EXPECT_EQ(rig.ending.take_failure(
                host::Failure(host::FailureKind::kInputPastEnd, host::Site::kFieldReader)),
            0);
  // The report names the refused write, not the input failure that set off the trap. The leading
  // CR LF is the report's own, as the trap's was never stored, and the trap's message does not
  // follow.
  EXPECT_EQ(
      rig.output(),
      "\r\nDevice I/O error in line No line number in module TIERSYNC at address 0001:0010\r\n");
}

}  // namespace
