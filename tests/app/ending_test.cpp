// Error trap, ending and last-resort report, with standard output a file of the in-memory
// disk, and the end of the process observed through the test host.
#include "app/ending.hpp"

#include <gtest/gtest.h>

#include "memory_system.hpp"
#include "test_host.hpp"

namespace {

using testing_support::end_of;
using testing_support::MemorySystem;
using K = core::FailureKind;
using S = core::Site;

// An ending whose output goes to a file of the in-memory disk: as redirected lines, or, with
// console set, onto a screen with standard input and output both the console.
struct Rig {
  explicit Rig(bool console = false, std::string keys = "")
      : keyboard(std::move(keys)),
        console(sys, screen, !console, out),
        ending(this->console, keyboard, conversion, process, screen,
               {host::kNoHandle, out, console, console}) {}
  MemorySystem sys;
  host::Handle out = sys.open_list("out").handle;  // faults apply to it
  testing_support::MemoryScreen screen{25, 80};
  testing_support::ScriptedKeyboard keyboard;
  testing_support::TestProcess process;
  app::Console console;
  convert::Conversion conversion{sys};
  app::Ending ending;
  std::string output() { return sys.files["out"].bytes; }
};

const std::string kReportOf0001 =
    " in line No line number in module TIERSYNC at address 0001:0010\r\n";

TEST(Ending, TrapWritesTheEmptyLineAndTheMessage) {
  Rig rig;
  rig.ending.arm();
  EXPECT_EQ(end_of([&] { rig.ending.fail({K::kInputPastEnd, S::kFieldReader}); }), 0);
  EXPECT_EQ(rig.output(), "\r\nError while reading file or file not found!\r\n");
  EXPECT_EQ(rig.process.pauses, 0);  // no key wait
  EXPECT_TRUE(rig.process.ended);
  EXPECT_EQ(rig.screen.hand_backs, 1);
}

TEST(Ending, UntrappedFailuresGiveTheReport) {
  struct Case {
    bool armed;
    K kind;
    std::string text;
  };
  for (const Case& c : {Case{false, K::kDiskFull, "Disk full"},
                        Case{true, K::kOutOfStackSpace, "Out of stack space"},
                        Case{true, K::kStringSpaceCorrupt, "String space corrupt"}}) {
    Rig rig;
    if (c.armed) rig.ending.arm();
    EXPECT_EQ(end_of([&] { rig.ending.fail({c.kind, S::kWriteList}); }), 0);
    EXPECT_EQ(
        rig.output(),
        "\r\n" + c.text + " in line No line number in module TIERSYNC at address 0003:0040\r\n");
  }
}

// A failure while the trap writes its message is a second failure while handling.
TEST(Ending, FailureWhileTheTrapWritesGoesToTheReport) {
  Rig rig;
  rig.sys.write_fail_at = 0;  // the trap's empty line is refused; later writes get through
  rig.ending.arm();
  EXPECT_EQ(end_of([&] { rig.ending.fail({K::kInputPastEnd, S::kFieldReader}); }), 0);
  EXPECT_EQ(rig.output(), "\r\nDevice I/O error" + kReportOf0001);
}

TEST(Ending, ScreenRefusedWhileTheTrapWritesGoesToTheReport) {
  Rig rig(true);
  rig.ending.arm();
  rig.screen.flush_failure = K::kDeviceIo;
  EXPECT_EQ(end_of([&] { rig.ending.fail({K::kInputPastEnd, S::kFieldReader}); }), 0);
  EXPECT_EQ(rig.output(),
            "\r\nDevice I/O error in line No line number in module TIERSYNC at address 0001:0020"
            "\r\n\r\nHit any key to return to system\r\n");
}

// With a failure pending and the console on both streams: the report, then the key wait,
// which pauses, discards the keys typed meanwhile and takes one.
TEST(Ending, ReportAtTheConsoleWaitsForAKey) {
  Rig rig(true, "x");
  EXPECT_EQ(end_of([&] { rig.ending.fail({K::kDiskFull, S::kCloseList}); }), 0);
  EXPECT_EQ(rig.output(),
            "\r\nDisk full in line No line number in module TIERSYNC at address 0003:0050\r\n"
            "\r\nHit any key to return to system\r\n");
  EXPECT_EQ(rig.process.pauses, 1);
  EXPECT_EQ(rig.keyboard.discards, 1);
  EXPECT_EQ(rig.keyboard.read_key().byte, std::nullopt);  // the one key was taken
}

// The plain ends write nothing and wait for nothing.
TEST(Ending, PlainEndWritesNothing) {
  Rig rig(true, "x");
  EXPECT_EQ(end_of([&] { rig.ending.end_run(); }), 0);
  EXPECT_EQ(rig.output(), "");
  EXPECT_EQ(rig.process.pauses, 0);
}

// A request to end: the process ends as the request asks, after the hand-back; one that came
// while the files were closed is acted on once they are.
TEST(Ending, RequestToEnd) {
  {
    Rig rig(true, "x");
    rig.process.request = 15;
    EXPECT_EQ(end_of([&] { rig.ending.fail({K::kEndRequested, S::kReadPwrd}); }), 15);
    EXPECT_TRUE(rig.process.ended);
    EXPECT_EQ(rig.screen.hand_backs, 1);
  }
  {
    // A report at the console, and the request arrives before the key wait: no key is awaited.
    Rig rig(true, "x");
    rig.process.request = 1;
    EXPECT_EQ(end_of([&] { rig.ending.fail({K::kDiskFull, S::kCloseList}); }), 1);
    EXPECT_EQ(rig.process.pauses, 0);
  }
}

// The longest way out: the error message refused by the screen (a report), both closings
// refused (a report), then the key wait; the screen is lost during the key wait, and what is
// drawn again is every line the run showed, as a run that was never stopped shows them.
TEST(Ending, TheLongestEndingIsDrawnAgainWhole) {
  struct Run {
    std::string output;
    std::vector<std::string> rows;
  };
  class LosingKeyboard final : public host::Keyboard {
   public:
    explicit LosingKeyboard(testing_support::MemoryScreen* screen) : screen_(screen) {}
    host::KeyRead read_key() override {
      if (screen_ != nullptr) screen_->lost = true;  // a stop and continue in the key wait
      return {'x', std::nullopt};
    }
    void discard_waiting() override {}

   private:
    testing_support::MemoryScreen* screen_;
  };
  const auto run = [](bool stopped) {
    MemorySystem sys;
    const host::Handle out = sys.open_list("out").handle;
    sys.put("PWRD", "A1\r\nA2\r\n");  // ends inside a record
    testing_support::MemoryScreen screen{25, 80};
    LosingKeyboard keyboard(stopped ? &screen : nullptr);
    testing_support::TestProcess process;
    app::Console console(sys, screen, false, out);
    convert::Conversion conversion{sys};
    app::Ending ending(console, keyboard, conversion, process, screen,
                       {host::kNoHandle, out, true, true});
    console.clear_screen();
    console.write_line("Do you use batch limits (Pcbsetup_B_B_PWRD for details) (Y/N)?");
    console.write_line("Working... please wait...");
    ending.arm();
    sys.close_failure = K::kDeviceIo;
    screen.flush_failure = K::kDeviceIo;  // the trap's empty line is refused
    EXPECT_EQ(end_of([&] { conversion.run("PWRD", false, true); }), 0);
    Run r{sys.files["out"].bytes, {}};
    for (int row = 1; row <= 25; ++row) r.rows.push_back(screen.text(row));
    return r;
  };
  const Run never = run(false);
  const Run stopped = run(true);
  EXPECT_EQ(stopped.rows, never.rows);
  // Both reports and the key wait's words were written; the ones drawn again come after.
  const std::string reports =
      "\r\nDevice I/O error in line No line number in module TIERSYNC at address 0001:0020\r\n"
      "\r\nDevice I/O error in line No line number in module TIERSYNC at address 0003:0050\r\n"
      "\r\nHit any key to return to system";
  EXPECT_EQ(never.output, reports + "\r\n");
  EXPECT_EQ(stopped.output, reports + reports + "\r\n");
}

}  // namespace
