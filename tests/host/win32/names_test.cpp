// The Windows bad-name rule.
#include "host/win32/names.hpp"

#include <gtest/gtest.h>

#include "case_name.hpp"

namespace {

// Checks the rule that judges a Windows file name by its text alone, with no file opened or
// created. Each row pairs a name with the verdict expected of host::is_bad_file_name, and one
// parameterized test compares the two. The rows are grouped by what decides them: names that pass,
// control characters, wildcard and redirection characters, and colons. Many rows sit just on
// either side of a boundary, so a change to the rule should show up as a single failing row that
// names the case.
struct NameCase {
  const char* name;
  // A view carries its own length, so a row can hold a NUL byte inside the name.
  std::string_view text;
  bool bad;
};

// The fixture needs no state, since the verdict depends on the text alone; the suites below share
// it and differ in their rows.
class BadName : public ::testing::TestWithParam<NameCase> {};

TEST_P(BadName, IsJudged) {
  EXPECT_EQ(host::is_bad_file_name(GetParam().text), GetParam().bad);
}

// A colon passes as the second character after a letter, counted from the start or from the end of
// a four-character prefix: in //?/Z:/TMP/PWRD the prefix is //?/, and Z: is then a drive. The
// empty name and the byte 7F pass as well.
INSTANTIATE_TEST_SUITE_P(
    Good, BadName,
    ::testing::Values(
        NameCase{"plain", "PWRD", false},
        NameCase{"relative with dots", "..\\PCB\\.\\MAIN\\PWRD", false},
        NameCase{"forward slashes", "C:/PCB/MAIN/PWRD", false},
        NameCase{"drive prefix", "C:\\PCB\\MAIN\\PWRD", false},
        NameCase{"drive relative", "C:PWRD", false}, NameCase{"drive alone", "Z:", false},
        NameCase{"lower drive as typed", "c:\\pcb\\pwrd", false},
        NameCase{"drive a", "A:\\PWRD", false},
        NameCase{"unc", "\\\\SERVER\\SHARE\\PCB\\PWRD", false},
        NameCase{"blanks inside and after", "MY FILES\\PWRD  ", false},
        NameCase{"quote", "A\"B", false}, NameCase{"delete byte", "A\x7f", false},
        NameCase{"utf 8 letters",
                 "FRAN\xc3\xa7"
                 "AIS\\PWRD",
                 false},
        NameCase{"printable ascii", "!#$%&'()+,-.;=@[]^_`{}~", false}, NameCase{"empty", "", false},
        // The prefix of long paths hands the rest to the file system as it is.
        NameCase{"long path prefix", "\\\\?\\C:\\PCB\\MAIN\\PWRD", false},
        NameCase{"long path prefix unc", "\\\\?\\UNC\\SERVER\\SHARE\\PWRD", false},
        NameCase{"long path prefix alone", "\\\\?\\", false},
        // The same prefix in its other spellings, and the device one, \\.\.
        NameCase{"device prefix with drive", "\\\\.\\Z:\\TMP\\PWRD", false},
        NameCase{"device prefix pipe", "\\\\.\\pipe\\tiersync", false},
        NameCase{"device prefix volume", "\\\\.\\C:", false},
        NameCase{"device prefix forward", "//./Z:/TMP/PWRD", false},
        NameCase{"long path prefix forward", "//?/Z:/TMP/PWRD", false},
        NameCase{"prefix of mixed separators", "\\/?/C:\\PWRD", false},
        NameCase{"prefix of mixed separators after the dot", "/\\.\\C:\\PWRD", false}),
    testing_support::CaseName{});

// The refused range runs from 00 to 1F, with both ends tested. The NUL row gives its length, 2,
// because a view made from the plain literal would stop at the NUL and hold just P.
INSTANTIATE_TEST_SUITE_P(ControlCharacters, BadName,
                         ::testing::Values(NameCase{"tab alone", "\t", true},
                                           NameCase{"tab inside", "PW\tRD", true},
                                           NameCase{"nul", std::string_view("P\0", 2), true},
                                           NameCase{"byte 01", "\x01PWRD", true},
                                           NameCase{"byte 1f at the end", "PWRD\x1f", true},
                                           NameCase{"escape", "\x1b", true}),
                         testing_support::CaseName{});

// A question mark is excused solely as part of a complete prefix at the very start: two
// separators, the mark, one more separator. In \\?C:\PWRD the last separator is absent, so the
// mark counts as a wildcard.
INSTANTIATE_TEST_SUITE_P(
    WildOrRedirect, BadName,
    ::testing::Values(NameCase{"star", "PW*", true}, NameCase{"question", "PWR?", true},
                      NameCase{"less", "<PWRD", true}, NameCase{"greater", "PWRD>", true},
                      NameCase{"bar", "A|B", true},
                      NameCase{"question past the long path prefix", "\\\\?\\C:\\PW?D", true},
                      NameCase{"star past the long path prefix", "\\\\?\\C:\\*", true},
                      NameCase{"prefix not at the start", "C:\\\\?\\PWRD", true},
                      NameCase{"prefix without its last backslash", "\\\\?C:\\PWRD", true},
                      NameCase{"forward prefix without its last slash", "//?C:/PWRD", true},
                      NameCase{"question past the device prefix", "//./C:/PW?D", true},
                      NameCase{"one separator before the question", "\\?\\C:\\PWRD", true}),
    testing_support::CaseName{});

// The characters @, [ and ` are direct neighbours of the letter ranges in ASCII, so they catch a
// drive check that is off by one. A prefix allows one drive colon after it and no more: \\.\C:D:
// fails at its second colon.
INSTANTIATE_TEST_SUITE_P(
    Colons, BadName,
    ::testing::Values(
        NameCase{"stream", "PWRD:EXTRA", true}, NameCase{"stream type", "PWRD::$DATA", true},
        NameCase{"second colon after drive", "C:\\PWRD:S", true},
        NameCase{"double drive", "C:D:", true}, NameCase{"colon first", ":PWRD", true},
        NameCase{"digit drive", "1:\\PWRD", true}, NameCase{"two letter drive", "CD:\\PWRD", true},
        NameCase{"non letter drive", "@:\\PWRD", true},
        NameCase{"bracket after Z", "[:\\PWRD", true},
        NameCase{"backquote before a", "`:\\PWRD", true},
        NameCase{"leading blank before drive", " C:\\PWRD", true},
        NameCase{"drive past the device prefix, then a colon", "\\\\.\\C:D:", true},
        NameCase{"stream past the forward device prefix", "//./C:/PWRD:S", true},
        NameCase{"dot prefix without its last separator", "\\\\.C:\\PWRD", true},
        NameCase{"three dots, no prefix", "\\\\..\\C:\\PWRD", true},
        NameCase{"stream past the long path prefix", "\\\\?\\C:\\PWRD:S", true},
        NameCase{"no drive past the long path prefix", "\\\\?\\:PWRD", true},
        NameCase{"unc with stream", "\\\\SERVER\\SHARE\\PWRD:S", true}),
    testing_support::CaseName{});

}  // namespace
