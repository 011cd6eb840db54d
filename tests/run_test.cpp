// The whole run sequence over an in-memory disk, for faults a real disk cannot easily show:
// a read error, memory running out, a refused block, a close that fails.
#include "app/run.hpp"

#include <gtest/gtest.h>

#include "memory_system.hpp"
#include "numbered_lines.hpp"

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
// that disk; returns its standard output.
std::string run(MemorySystem& sys, const std::string& tail, const std::string& keys) {
  sys.put("stdin", keys);
  sys.put("stdout", "");
  const host::Handle in = sys.stream("stdin");
  const host::Handle out = sys.stream("stdout");
  EXPECT_EQ(app::run_tool(tail, sys, {{in, out, false, false}, false}), 0);
  EXPECT_EQ(sys.close(in), std::nullopt);
  EXPECT_EQ(sys.close(out), std::nullopt);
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
  };
  const std::vector<Case> cases = {
      {"read error", [](MemorySystem& s) { s.read_failure = host::FailureKind::kDeviceIo; }, ""},
      {"memory runs out", [](MemorySystem& s) { s.read_throws = true; }, ""},
      {"refused block write",
       [](MemorySystem& s) { s.write_failure = host::FailureKind::kPermissionDenied; }, ""},
      {"cut refused", [](MemorySystem& s) { s.cut_failure = host::FailureKind::kPermissionDenied; },
       "old"},
      {"no file can be opened",
       [](MemorySystem& s) { s.open_failure = host::FailureKind::kPathFileAccess; }, "old"},
  };
  for (const Case& c : cases) {
    MemorySystem sys;
    sys.put("PWRD", record(1));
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
  sys.close_failure = host::FailureKind::kDeviceIo;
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

}  // namespace
