// Splitting the raw command line: the program name by the MS C runtime's rule, the tail as
// DOS keeps it, quotes removed, non-ASCII as UTF-8.
#include <gtest/gtest.h>

#include "case_name.hpp"
#include "host/win32/command_line.hpp"

namespace {

struct TailCase {
  const char* name;
  std::wstring_view command_line;
  std::string_view tail;
};

class CommandTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTail, IsTheRestOfTheLine) {
  EXPECT_EQ(host::tail_of_command_line(GetParam().command_line), GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandTail,
    ::testing::Values(
        // The program name alone.
        TailCase{"bare name", L"tiersync", ""}, TailCase{"empty line", L"", ""},
        TailCase{"quoted name", L"\"C:\\Tools\\tiersync.exe\"", ""},
        TailCase{"unclosed quoted name", L"\"C:\\My Tools\\tiersync.exe", ""},
        // An unquoted name ends at the first blank or tab, which belongs to the tail.
        TailCase{"one word", L"tiersync pwrd", " pwrd"},
        TailCase{"tab ends the name", L"tiersync\tpwrd", "\tpwrd"},
        TailCase{"runs of blanks kept", L"tiersync   c:\\pcb  main\\pwrd  ",
                 "   c:\\pcb  main\\pwrd  "},
        TailCase{"blanks only", L"tiersync    ", "    "},
        // Each quote opens or closes a quoted part of the name; a blank or tab inside one is
        // part of the name, and the first one outside ends it.
        TailCase{"blank inside quoted name", L"\"C:\\My Tools\\tiersync.exe\" pwrd", " pwrd"},
        TailCase{"tab inside quoted name", L"\"a\tb.exe\"\tpwrd", "\tpwrd"},
        TailCase{"name goes on after closing quote", L"\"tiersync\"pwrd", ""},
        TailCase{"name goes on to the blank", L"\"tiersync\"pwrd x", " x"},
        TailCase{"folder quoted in part", L"\"C:\\my dir\"\\tiersync.exe pwrd", " pwrd"},
        TailCase{"quoted part in the middle", L"C:\\\"my dir\"\\tiersync.exe\tpwrd", "\tpwrd"},
        TailCase{"two quoted parts", L"\"C:\\a b\"\\\"c d\"\\t.exe \"P W\"", " P W"},
        TailCase{"quote inside an unquoted name", L"tier\"sync x\" y", " y"},
        TailCase{"empty quoted name", L"\"\" pwrd", " pwrd"},
        // Every quote of the tail is removed, nothing else.
        TailCase{"quoted path with blanks", L"tiersync \"C:\\My Files\\PWRD\"",
                 " C:\\My Files\\PWRD"},
        TailCase{"quotes mid-word", L"tiersync C:\\My\" \"Files\\PWRD", " C:\\My Files\\PWRD"},
        TailCase{"only quotes", L"tiersync \"\"", " "},
        TailCase{"backslash before quote stays", L"tiersync \"C:\\dir\\\"", " C:\\dir\\"},
        // Non-ASCII goes on as UTF-8; control bytes and CR are the command text's business.
        TailCase{"latin letter", L"tiersync C:\\Fran\u00e7ais\\PWRD",
                 " C:\\Fran\xc3\xa7"
                 "ais\\PWRD"},
        TailCase{"astral letter", L"tiersync \U0001F600", " \xf0\x9f\x98\x80"},
        TailCase{"cr and what follows kept", L"tiersync a\rb", " a\rb"}),
    testing_support::CaseName{});

struct NameEndCase {
  const char* name;
  std::wstring_view command_line;
  std::size_t end;
};

class ProgramNameEnd : public ::testing::TestWithParam<NameEndCase> {};

TEST_P(ProgramNameEnd, FollowsTheRuntimeRule) {
  EXPECT_EQ(host::program_name_end(GetParam().command_line), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramNameEnd,
                         ::testing::Values(NameEndCase{"unquoted", L"ab cd", 2},
                                           NameEndCase{"unquoted to the end", L"abcd", 4},
                                           NameEndCase{"leading blank", L" ab", 0},
                                           NameEndCase{"quoted takes the quote", L"\"a b\" c", 5},
                                           NameEndCase{"quoted unclosed", L"\"a b c", 6},
                                           NameEndCase{"quoted in part", L"\"a b\"\\c d", 7},
                                           NameEndCase{"quote mid name", L"a\"b c\"d\te", 7},
                                           NameEndCase{"closed then open", L"\"a\"b\"c d", 8}),
                         testing_support::CaseName{});

// This exe is started by its path, quoted or not: the tail must hold none of it.
TEST(ProcessCommandTail, LeavesOutTheProgramName) {
  EXPECT_EQ(host::process_command_tail().find("tiersync_win32_tests"), std::string::npos);
}

}  // namespace
