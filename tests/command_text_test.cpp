// The command text as derived from the command tail.
#include "app/command_text.hpp"

#include <gtest/gtest.h>

#include "case_name.hpp"

namespace {

// The name also becomes the test's name, with each character that is not a letter or digit turned
// into an underscore, so names must still differ after that.
struct Case {
  const char* name;
  std::string tail;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name as the parameter's
// value.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandTextTable : public ::testing::TestWithParam<Case> {};

TEST_P(CommandTextTable, Derives) {
  const Case& c = GetParam();
  const app::CommandText t = app::derive_command_text(c.tail);
  EXPECT_EQ(t.text, c.text) << c.name;
  // Ties the two results together on every row: blanks dropped or a tail cut in one must be so in
  // the other.
  EXPECT_EQ(t.text, app::upper_case(t.typed)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Tails, CommandTextTable,
    ::testing::Values(Case{"nothing", "", ""},
                      Case{"only blanks", "   ", ""},
                      Case{"a TAB is text", "\t", "\t"},
                      Case{"lower case goes upper", "c:\\pcb\\main\\pwrd", "C:\\PCB\\MAIN\\PWRD"},
                      Case{"trailing blanks stay", "pwrd  ", "PWRD  "},
                      Case{"blanks inside stay", "pwrd  extra", "PWRD  EXTRA"},
                      Case{"leading blanks go, TAB stops them", "  \tx", "\tX"},
                      Case{"cut at CR", "ab\rcd", "AB"},
                      Case{"high bytes unchanged", "\xe4x", "\xe4X"},
                      Case{"only a-z change", "{az}`", "{AZ}`"}),
    testing_support::CaseName());

TEST(CommandText, KeepsTypedSpelling) {
  const app::CommandText t = app::derive_command_text("  Data/pwrd");
  EXPECT_EQ(t.typed, "Data/pwrd");
  EXPECT_EQ(t.text, "DATA/PWRD");
}

TEST(CommandText, CutAtNul) {
  // The explicit length carries the bytes after the NUL into the tail; without it the string would
  // already end at "ab" and the cut would go untested.
  const std::string tail("ab\0cd", 5);
  EXPECT_EQ(app::derive_command_text(tail).text, "AB");
}

}  // namespace
