// The conversion step on real files: what is opened, guarded and left behind.
#include "convert/conversion.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/command_text.hpp"
#include "convert/list_writer.hpp"
#include "core/failure.hpp"
#include "real_system.hpp"
#include "scratch_dir.hpp"
#include "signalled.hpp"
#include "test_host.hpp"

namespace {

using testing_support::ScratchDir;

std::string record(const std::string& level, const std::string& limit) {
  std::string out;
  for (int f = 1; f <= 18; ++f) {
    out += f == 2 ? level : f == 6 ? limit : 'F' + std::to_string(f);
    out += "\r\n";
  }
  return out;
}

// Runs the conversion, and closes what is open as the ending does after a failure.
std::optional<core::FailureKind> run(const std::string& typed, bool batch_limits = true) {
  convert::Conversion conversion(testing_support::real_system());
  app::TypedCommandText t;
  app::derive_typed_command_text(typed, t);
  const std::optional<core::FailureKind> kind = testing_support::failure_kind_of(
      [&] { conversion.run(t.typed(), t.too_long, batch_limits); });
  if (kind) (void)conversion.close_all();
  return kind;
}

TEST(Conversion, WritesTheListInTheCurrentDirectory) {
  ScratchDir dir;
  std::filesystem::create_directories("pcb");
  ScratchDir::write("pcb/PWRD", record("10", "5") + record("20", "7"));
  EXPECT_EQ(run("pcb/pwrd"), std::nullopt);
  EXPECT_EQ(ScratchDir::read("LEVELLIM.LST"), "10            5\r\n20            7\r\n");
}

TEST(Conversion, FailuresBeforeTheListOpensLeaveItUntouched) {
  const std::vector<std::string> paths = {"missing", "nodir/pwrd", "adir", "\t",
                                          testing_support::drive_that_names_nothing()};
  for (const std::string& typed : paths) {
    ScratchDir dir;
    std::filesystem::create_directories("adir");
    ScratchDir::write("LEVELLIM.LST", "old\r\n");
    EXPECT_NE(run(typed), std::nullopt) << typed;
    EXPECT_EQ(ScratchDir::read("LEVELLIM.LST"), "old\r\n") << typed;
  }
  ScratchDir dir;
  EXPECT_NE(run("missing"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists("LEVELLIM.LST"));  // none is created
}

TEST(Conversion, FailureInTheLoopKeepsEveryComposedLine) {
  ScratchDir dir;
  ScratchDir::write("LEVELLIM.LST", std::string(3000, 'o'));
  std::string input = record("10", "5");
  for (int f = 1; f <= 6; ++f)
    input.append("G").append(std::to_string(f)).append("\r\n");  // 24 fields
  ScratchDir::write("PWRD", input);
  EXPECT_EQ(run("pwrd", false), core::FailureKind::kInputPastEnd);
  EXPECT_EQ(ScratchDir::read("LEVELLIM.LST"), "10            30\r\nG2            30\r\n");
}

TEST(Conversion, EarlyFailureEmptiesAnOldList) {
  ScratchDir dir;
  ScratchDir::write("LEVELLIM.LST", "old\r\n");
  ScratchDir::write("PWRD", "A1\r\nA2\r\n");
  EXPECT_EQ(run("PWRD"), core::FailureKind::kInputPastEnd);
  EXPECT_EQ(ScratchDir::read("LEVELLIM.LST"), "");
}

TEST(Conversion, EmptyPwrdGivesAnEmptyList) {
  ScratchDir dir;
  ScratchDir::write("PWRD", "");
  EXPECT_EQ(run("PWRD"), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists("LEVELLIM.LST"));
  EXPECT_EQ(std::filesystem::file_size("LEVELLIM.LST"), 0u);
}

// The list writer asks the real host once the list is open, whatever the name looked like
// before: a list that is a hard link to the open PWRD is closed again, and PWRD keeps its bytes.
// A list that is another file is opened as always. (No link is removed while PWRD is open: on
// Windows a file open without delete sharing keeps every name it has.)
TEST(Conversion, AnOpenedListThatIsPwrdIsRefused) {
  ScratchDir dir;
  host::System& sys = testing_support::real_system();
  ScratchDir::write("PWRD", record("10", "5"));
  ScratchDir::write("OTHER", "old\r\n");
  std::filesystem::create_hard_link("PWRD", "SAME");
  const host::Result pwrd = sys.open_read("PWRD");
  ASSERT_EQ(pwrd.failure, std::nullopt);
  for (const auto& [list_name, same] : {std::pair{"SAME", true}, std::pair{"OTHER", false}}) {
    convert::ListWriter list(sys);
    const std::optional<core::Failure> failure =
        testing_support::failure_of([&] { list.open(list_name, pwrd.handle); });
    EXPECT_EQ(failure, same ? std::optional(core::Failure{core::FailureKind::kSameFile,
                                                          core::Site::kSameFileGuard})
                            : std::nullopt)
        << list_name;
    EXPECT_EQ(list.close(), std::nullopt) << list_name;  // nothing is left open to close
  }
  EXPECT_EQ(sys.close(pwrd.handle).failure, std::nullopt);
  EXPECT_EQ(ScratchDir::read("PWRD"), record("10", "5"));
  EXPECT_EQ(ScratchDir::read("OTHER"), "");  // opened, so cut at the close
}

}  // namespace
