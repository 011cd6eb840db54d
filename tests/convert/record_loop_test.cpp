// Record loop: what LEVELLIM.LST holds for a given PWRD, byte for byte.
#include "convert/record_loop.hpp"

#include <gtest/gtest.h>

#include <string>

#include "case_name.hpp"
#include "core/failure.hpp"
#include "fuzz/convert_once.hpp"
#include "memory_system.hpp"
#include "numbered_lines.hpp"

namespace {

using testing_support::visible;

// Lines A<first> on: field k of a record of them holds Ak.
std::string lines(int first, int count) {
  return testing_support::numbered_lines("A", first, count);
}

// Converts input as the conversion does, then closes the list as the ending would.
reference::ListResult convert(const std::string& input, bool batch_limits) {
  // Input is read in blocks of 512 bytes. A failure does not discard the list: convert_once closes
  // it either way and returns what was written beside the failed flag, so a case can expect both
  // lines and a failure.
  return testing_support::convert_once(input, batch_limits, 512);
}

// Stands between level and limit in every list line. It is not padding to a column: a level of 16
// bytes gets the same twelve blanks as one of 2.
const std::string kBlanks(12, ' ');

struct Case {
  const char* name;
  std::string input;
  // True takes the limit from field 6; false writes 30 for every record, whatever field 6 holds.
  bool batch_limits;
  std::string list;
  bool failed;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class RecordTable : public ::testing::TestWithParam<Case> {};

TEST_P(RecordTable, WritesTheList) {
  const Case& c = GetParam();
  const reference::ListResult r = convert(c.input, c.batch_limits);
  EXPECT_EQ(visible(r.list), visible(c.list)) << c.name;
  EXPECT_EQ(r.failed, c.failed) << c.name;
}

// A record is 18 fields; field 2 is the level and field 6 the limit. Of lines(1, 36), the second
// record is A19 to A36, so its line holds A20 and A24. A line is due once field 6 is read, before
// fields 7 to 18: 23 fields give one line and a failure, 24 give two lines and still a failure. In
// the comma case 10 and 20 become fields 2 and 3, so field 6 is A5 and seventeen lines fill all 18
// fields. Data may end without failure only between records.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordTable,
    ::testing::Values(
        Case{"empty file", "", true, "", false}, Case{"Ctrl-Z only", "\x1a", true, "", false},
        Case{"one record, Y", lines(1, 18), true, "A2" + kBlanks + "A6\r\n", false},
        Case{"one record, N", lines(1, 18), false, "A2" + kBlanks + "30\r\n", false},
        Case{"two records", lines(1, 36), true, "A2" + kBlanks + "A6\r\nA20" + kBlanks + "A24\r\n",
             false},
        Case{"Ctrl-Z after the last record", lines(1, 36) + "\x1a", true,
             "A2" + kBlanks + "A6\r\nA20" + kBlanks + "A24\r\n", false},
        Case{"last line without CR LF", lines(1, 17) + "A18", true, "A2" + kBlanks + "A6\r\n",
             false},
        Case{"CR-only line ends",
             "A1\rA2\rA3\rA4\rA5\rA6\rA7\rA8\rA9\rA10\rA11\rA12\rA13\r"
             "A14\rA15\rA16\rA17\rA18\r",
             true, "A2" + kBlanks + "A6\r\n", false},
        Case{"empty line after the last record", lines(1, 18) + "\r\n", true,
             "A2" + kBlanks + "A6\r\n", true},
        Case{"five more fields", lines(1, 23), true, "A2" + kBlanks + "A6\r\n", true},
        Case{"six more fields", lines(1, 24), true,
             "A2" + kBlanks + "A6\r\nA20" + kBlanks + "A24\r\n", true},
        Case{"seventeen more fields", lines(1, 35), true,
             "A2" + kBlanks + "A6\r\nA20" + kBlanks + "A24\r\n", true},
        Case{"ends before field 6 of the first record", lines(1, 5), true, "", true},
        Case{"LF-only line ends make one field", "A1\nA2\nA3\n", true, "", true},
        Case{"a comma moves every later field",
             "A1\r\n10,20\r\nA3\r\nA4\r\nA5\r\nA6\r\nA7\r\nA8\r\nA9\r\nA10\r\nA11\r\nA12\r\n"
             "A13\r\nA14\r\nA15\r\nA16\r\nA17\r\n",
             true, "10" + kBlanks + "A5\r\n", false},
        Case{"quoted comma is one field", "A1\r\n\"10,20\"\r\n" + lines(3, 16), true,
             "10,20" + kBlanks + "A6\r\n", false},
        Case{"empty limit field with Y", lines(1, 5) + "\r\n" + lines(7, 12), true,
             "A2" + kBlanks + "\r\n", false},
        Case{"N ignores the limit field", lines(1, 5) + "\r\n" + lines(7, 12), false,
             "A2" + kBlanks + "30\r\n", false},
        Case{"blanks, tab and trailing blanks trimmed", "A1\r\n  \t12   \r\n" + lines(3, 16), false,
             "12" + kBlanks + "30\r\n", false},
        Case{"level and limit of 16 and 17 bytes",
             "A1\r\n" + std::string(16, 'L') + "\r\n" + lines(3, 3) + std::string(17, 'M') +
                 "\r\n" + lines(7, 12) + "A1\r\n" + std::string(17, 'L') + "\r\n" + lines(3, 3) +
                 std::string(16, 'M') + "\r\n" + lines(7, 12),
             true,
             std::string(16, 'L') + kBlanks + std::string(17, 'M') + "\r\n" + std::string(17, 'L') +
                 kBlanks + std::string(16, 'M') + "\r\n",
             false}),
    testing_support::CaseName());

TEST(RecordLoop, LongOutputIsWholeWhateverTheBlocks) {
  std::string input;
  std::string expected;
  for (int r = 0; r < 200; ++r) {
    // The F keeps names distinct: without it, field 12 of record 1 and field 2 of record 11 would
    // both read R112.
    const std::string name = 'R' + std::to_string(r) + 'F';
    input += testing_support::numbered_lines(name, 1, 18);
    expected.append(name).append("2").append(kBlanks).append(name).append("6\r\n");
  }
  // Ten lines of 22 bytes, ninety of 24 and a hundred of 26 make 4,980 bytes, well past three
  // blocks of 512.
  ASSERT_GT(expected.size(), 3 * 512u);
  EXPECT_EQ(convert(input, true).list, expected);
}

TEST(RecordLoop, LineLengthLimit) {
  // A level of 32,753 bytes, twelve blanks and "30" make a line of 32,767 characters, the
  // longest there may be; one more byte of level makes it too long.
  std::string level(32753, 'L');
  std::string fits = "A1\r\n" + level + "\r\n" + lines(3, 16);
  EXPECT_FALSE(convert(fits, false).failed);  // 32753 + 12 + 2 = 32767
  std::string over = "A1\r\n" + level + "L\r\n" + lines(3, 16);
  const reference::ListResult r = convert(over, false);
  EXPECT_TRUE(r.failed);
  // The line is refused whole: no shortened level or partial line reaches the list.
  EXPECT_EQ(r.list, "");
}

}  // namespace
