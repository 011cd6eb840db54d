// The command text as derived from the command tail, and the tool's upper-casing rule.
#include "app/command_text.hpp"

#include <gtest/gtest.h>

#include "app/question.hpp"
#include "case_name.hpp"
#include "core/upper_case.hpp"

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = core::upper_case(c);
  return out;
}

app::TypedCommandText derive(std::string_view tail) {
  app::TypedCommandText t;
  app::derive_typed_command_text(tail, t);
  return t;
}

struct Case {
  const char* name;
  std::string tail;
  std::string text;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class CommandTextTable : public ::testing::TestWithParam<Case> {};

TEST_P(CommandTextTable, Derives) {
  const Case& c = GetParam();
  const app::TypedCommandText t = derive(c.tail);
  EXPECT_EQ(upper(t.typed()), c.text) << c.name;
  EXPECT_EQ(t.empty(), c.text.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Tails, CommandTextTable,
    ::testing::Values(Case{"nothing", "", ""}, Case{"only blanks", "   ", ""},
                      Case{"a TAB is text", "\t", "\t"},
                      Case{"lower case goes upper", "c:\\pcb\\main\\pwrd", "C:\\PCB\\MAIN\\PWRD"},
                      Case{"trailing blanks stay", "pwrd  ", "PWRD  "},
                      Case{"blanks inside stay", "pwrd  extra", "PWRD  EXTRA"},
                      Case{"leading blanks go, TAB stops them", "  \tx", "\tX"},
                      Case{"cut at CR", "ab\rcd", "AB"},
                      Case{"high bytes unchanged", "\xe4x", "\xe4X"},
                      Case{"only a-z change", "{az}`", "{AZ}`"}),
    testing_support::CaseName());

TEST(TypedCommandText, KeepsTypedSpelling) {
  EXPECT_EQ(derive("  Data/pwrd").typed(), "Data/pwrd");
}

TEST(TypedCommandText, CutAtNul) {
  const std::string tail("ab\0cd", 5);
  EXPECT_EQ(derive(tail).typed(), "ab");
}

// A text longer than the host's limit is kept as too long, never cut to a shorter name; it
// is not empty, so the question is asked and the opening fails.
TEST(TypedCommandText, LongerThanTheLimitIsNotCut) {
  const std::string fits(host::kMaxCommandText, 'a');
  EXPECT_EQ(derive(fits).typed(), fits);
  EXPECT_FALSE(derive(fits).too_long);
  const app::TypedCommandText over = derive("  " + fits + "b\r");
  EXPECT_TRUE(over.too_long);
  EXPECT_FALSE(over.empty());
}

// Every byte value: only a-z change case, and exactly Y, y, N and n answer the question.
TEST(UpperCase, OnlyLettersAToZChange) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool lower = b >= 'a' && b <= 'z';
    EXPECT_EQ(core::upper_case(c), lower ? static_cast<char>(b - 0x20) : c) << b;
    const bool answers = b == 'Y' || b == 'y' || b == 'N' || b == 'n';
    EXPECT_EQ(app::is_answer(c), answers) << b;
    EXPECT_EQ(app::uses_batch_limits(c), b == 'Y' || b == 'y') << b;
  }
}

}  // namespace
