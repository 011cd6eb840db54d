// The whole run sequence over an in-memory disk, for faults a real disk cannot easily show:
// a read error, a refused block, a close that fails, a request to end in a write.
#include "app/run.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "host/common/byte_keyboard.hpp"
#include "memory_system.hpp"
#include "numbered_lines.hpp"
#include "test_host.hpp"

namespace {

using testing_support::MemorySystem;
using testing_support::visible;

const std::string kPrompt = "Do you use batch limits (Pcbsetup_B_B_PWRD for details) (Y/N)?\r\n";
const std::string kWorking = "Working... please wait...\r\n";
const std::string kError = "\r\nError while reading file or file not found!\r\n";
const std::string kBlanks(12, ' ');

// Record n: the lines RnF1 to RnF18.
std::string record(int n) {
  std::string prefix = "R";
  prefix += std::to_string(n);
  prefix += 'F';
  return testing_support::numbered_lines(prefix, 1, 18);
}

// Runs the tool on the in-memory disk with the given key input, its standard streams files of
// that disk, and no screen; returns its standard output.
std::string run(MemorySystem& sys, const std::string& tail, const std::string& keys,
                testing_support::TestProcess* process = nullptr) {
  sys.put("stdin", keys);
  sys.put("stdout", "");
  const host::Handle in = sys.stream("stdin");
  const host::Handle out = sys.stream("stdout");
  testing_support::MemoryScreen screen(25, 80);
  host::ByteKeyboard keyboard(sys, in);
  testing_support::TestProcess own;
  testing_support::TestProcess& p = process != nullptr ? *process : own;
  const int request = testing_support::end_of([&] {
    app::run_tool({sys, screen, keyboard, p, {in, out, false, false}, tail});
  });
  EXPECT_EQ(request, p.request);
  EXPECT_TRUE(p.ended);
  EXPECT_EQ(screen.hand_backs, 1);
  EXPECT_EQ(sys.close(in).failure, std::nullopt);
  EXPECT_EQ(sys.close(out).failure, std::nullopt);
  return sys.files["stdout"].bytes;
}

TEST(RunTool, DoneWithTheListWritten) {
  MemorySystem sys;
  sys.put("PWRD", record(1) + record(2));
  EXPECT_EQ(run(sys, "PWRD", "y"), kPrompt + kWorking + "Done!\r\n");
  EXPECT_EQ(sys.files["LEVELLIM.LST"].bytes,
            "R1F2" + kBlanks + "R1F6\r\nR2F2" + kBlanks + "R2F6\r\n");
  EXPECT_FALSE(sys.any_open());
}

TEST(RunTool, TrappedFaults) {
  struct Case {
    const char* name;
    std::function<void(MemorySystem&)> fault;
    std::string list;  // what LEVELLIM.LST holds afterwards
    int records = 1;   // in PWRD
  };
  const std::vector<Case> cases = {
      {"read error", [](MemorySystem& s) { s.read_failure = core::FailureKind::kDeviceIo; }, ""},
      {"refused block write",
       [](MemorySystem& s) { s.write_failure = core::FailureKind::kPermissionDenied; }, ""},
      {"cut refused", [](MemorySystem& s) { s.cut_failure = core::FailureKind::kPermissionDenied; },
       "old"},
      // The cut due before the first block fails: that block is never written over the old
      // list, in the loop or by the ending's closing.
      {"cut refused in the loop",
       [](MemorySystem& s) { s.cut_failure = core::FailureKind::kPermissionDenied; }, "old", 40},
      {"no file can be opened",
       [](MemorySystem& s) { s.open_failure = core::FailureKind::kPathFileAccess; }, "old"},
  };
  for (const Case& c : cases) {
    MemorySystem sys;
    std::string pwrd;
    for (int n = 1; n <= c.records; ++n) pwrd += record(n);
    sys.put("PWRD", pwrd);
    sys.put("LEVELLIM.LST", "old");
    c.fault(sys);
    EXPECT_EQ(run(sys, "PWRD", "n"), kPrompt + kWorking + kError) << c.name;
    EXPECT_EQ(visible(sys.files["LEVELLIM.LST"].bytes), visible(c.list)) << c.name;
    EXPECT_FALSE(sys.any_open()) << c.name;
  }
}

TEST(RunTool, CloseFailureAfterTheMessageGivesTheReport) {
  MemorySystem sys;
  sys.put("PWRD", record(1) + "X\r\n");  // ends inside the second record
  sys.close_failure = core::FailureKind::kDeviceIo;
  const std::string out = run(sys, "PWRD", "y");
  EXPECT_EQ(out, kPrompt + kWorking + kError +
                     "\r\nDevice I/O error in line No line number in module TIERSYNC at address "
                     "0003:0050\r\n");
  EXPECT_EQ(sys.files["LEVELLIM.LST"].bytes, "R1F2" + kBlanks + "R1F6\r\n");
  EXPECT_FALSE(sys.any_open());  // PWRD is closed as well
}

TEST(RunTool, UsageAndEndOfInputOpenNothing) {
  MemorySystem sys;
  sys.put("PWRD", record(1));
  EXPECT_EQ(run(sys, "", "y").size(), 197u);
  EXPECT_EQ(run(sys, "PWRD", "abc"), kPrompt);
  EXPECT_EQ(sys.files.count("LEVELLIM.LST"), 0u);
}

// A request to end that cuts a block write short keeps the bytes not yet written: the
// ending's closing writes them, so the list ends as the normal end would end it.
TEST(RunTool, RequestInABlockWriteKeepsTheRestOfTheBlock) {
  MemorySystem sys;
  std::string pwrd;
  std::string list;
  for (int n = 1; n <= 40; ++n) {
    pwrd += record(n);
    list.append("R").append(std::to_string(n)).append("F2").append(kBlanks).append("30\r\n");
  }
  sys.put("PWRD", pwrd);
  sys.cut_write_at = 0;  // the first block: 100 bytes go out, then the request
  sys.cut_write_takes = 100;
  testing_support::TestProcess process;
  // The request that the host reports once it has cut the write short.
  process.request = 15;
  EXPECT_EQ(run(sys, "PWRD", "n", &process), kPrompt + kWorking);
  // Every line up to the one that filled the first block, and that line whole.
  std::size_t whole = 0;
  while (whole <= 512) whole = list.find('\n', whole) + 1;
  EXPECT_EQ(visible(sys.files["LEVELLIM.LST"].bytes), visible(list.substr(0, whole)));
  ASSERT_EQ(sys.write_sizes.size(), 2u);
  EXPECT_EQ(sys.write_sizes[1], whole - 100);  // the rest, written once, by the closing
  EXPECT_FALSE(sys.any_open());
}

}  // namespace
