// Error trap, ending and last-resort report, with redirected output into a file.
#include "app/ending.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "memory_system.hpp"
#include "scratch_dir.hpp"

namespace {

using testing_support::MemorySystem;
using testing_support::ScratchDir;

TEST(ReportLine, PiecesAndLocation) {
  EXPECT_EQ(app::report_line(host::Failure(host::FailureKind::kDiskFull, host::Site::kCloseList)),
            "Disk full in line No line number in module TIERSYNC at address 0003:0050");
  EXPECT_EQ(app::report_line(host::Failure(host::FailureKind::kUnprintable, host::Site::kMemory)),
            "Unprintable error in line No line number in module TIERSYNC at address 0005:0010");
}

// An ending whose redirected output goes to a scratch file.
struct Rig {
  ScratchDir dir;
  int out = ::open("out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  MemorySystem files;
  app::Console console{host::real_system(), true, out};
  host::Keyboard keyboard{false, -1};
  convert::Conversion conversion{files};
  app::Ending ending{console, keyboard, conversion, host::real_system(), {false, false, out}};
  ~Rig() { ::close(out); }
  std::string output() { return ScratchDir::read("out"); }
};

TEST(Ending, TrapWritesTheEmptyLineAndTheMessage) {
  Rig rig;
  rig.ending.arm();
  EXPECT_EQ(rig.ending.take_failure(host::Failure(host::FailureKind::kInputPastEnd,
                                                  host::Site::kFieldReader)),
            0);
  EXPECT_EQ(rig.output(), "\r\nError while reading file or file not found!\r\n");
}

TEST(Ending, UntrappedFailuresGiveTheReport) {
  struct Case {
    bool armed;
    host::FailureKind kind;
    std::string text;
  };
  for (const Case& c : {Case{false, host::FailureKind::kDiskFull, "Disk full"},
                        Case{true, host::FailureKind::kOutOfStackSpace, "Out of stack space"},
                        Case{true, host::FailureKind::kStringSpaceCorrupt, "String space corrupt"}}) {
    Rig rig;
    if (c.armed) rig.ending.arm();
    EXPECT_EQ(rig.ending.take_failure(host::Failure(c.kind, host::Site::kWriteList)), 0);
    EXPECT_EQ(rig.output(), "\r\n" + c.text +
                                " in line No line number in module TIERSYNC at address 0003:0040\r\n");
  }
}

TEST(Ending, SecondFailureWhileHandlingGoesToTheReport) {
  Rig rig;
  rig.ending.arm();
  rig.ending.end_run();  // handling is set from here on
  EXPECT_TRUE(rig.ending.handling());
  rig.ending.take_failure(host::Failure(host::FailureKind::kDeviceIo, host::Site::kReadPwrd));
  EXPECT_EQ(rig.output().find("Error while"), std::string::npos);
  EXPECT_NE(rig.output().find("Device I/O error in line"), std::string::npos);
}

TEST(Ending, FailureWhileTheTrapWritesGoesToTheReport) {
  MemorySystem sys;
  const int out = sys.open("out", O_WRONLY | O_CREAT, 0666);
  sys.write_fail_at = 0;  // the trap's empty line is refused; later writes get through
  app::Console console{sys, true, out};
  host::Keyboard keyboard{false, -1};
  convert::Conversion conversion{sys};
  app::Ending ending{console, keyboard, conversion, sys, {false, false, out}};
  ending.arm();
  EXPECT_EQ(ending.take_failure(host::Failure(host::FailureKind::kInputPastEnd,
                                              host::Site::kFieldReader)),
            0);
  EXPECT_EQ(sys.files["out"].bytes,
            "\r\nDevice I/O error in line No line number in module TIERSYNC at address 0001:0010\r\n");
}

}  // namespace
