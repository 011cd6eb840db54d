// Field reader: how bytes split into fields, and what value each field gives.
#include "convert/field_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "case_name.hpp"
#include "convert/block_index.hpp"
#include "core/failure.hpp"
#include "memory_source.hpp"
#include "memory_system.hpp"
#include "test_host.hpp"

namespace {

using testing_support::MemorySource;
using testing_support::read_value;
using testing_support::visible;

// What taking a field gives, in the table's spelling: "!" stands for "input past end".
std::string outcome(convert::FieldReader& reader) {
  std::string value;
  const std::optional<core::FailureKind> kind =
      testing_support::failure_kind_of([&] { value = visible(std::string(read_value(reader))); });
  if (!kind) return value;
  return *kind == core::FailureKind::kInputPastEnd ? "!" : "too long";
}

// Reads fields until the end-of-data test is true, or a field fails.
std::vector<std::string> fields_of(const std::string& input, std::size_t chunk) {
  MemorySource src(input, chunk);
  convert::FieldReader reader(src);
  std::vector<std::string> out;
  while (reader.load_data()) {
    out.push_back(outcome(reader));
    if (out.back() == "!" || out.back() == "too long") break;
  }
  return out;
}

// The field that comes after skipping count fields.
std::string field_after(const std::string& input, std::size_t chunk, std::size_t count) {
  MemorySource src(input, chunk);
  convert::FieldReader reader(src);
  reader.skip_fields(count);
  return outcome(reader);
}

// size bytes of whole lines, one field each: "9", "99" or "999" first, then lines of "9".
std::string whole_lines(std::size_t size, std::vector<std::string>& fields) {
  std::string first(1 + size % 3, '9');
  std::string out = first + "\r\n";
  fields.push_back(first);
  while (out.size() < size) {
    out += "9\r\n";
    fields.push_back("9");
  }
  return out;
}

struct Case {
  const char* name;
  std::string input;
  std::vector<std::string> fields;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The ways of indexing a block, each with its name for the test names.
struct Way {
  convert::IndexWay way;
  const char* name;
};
constexpr Way kWays[] = {{convert::IndexWay::kPortable, "portable"},
                         {convert::IndexWay::kScalar, "scalar"},
                         {convert::IndexWay::kSse2, "sse2"},
                         {convert::IndexWay::kAvx2, "avx2"}};

void PrintTo(const Way& w, std::ostream* os) {
  *os << w.name;
}

// Each row of the table by each way of indexing that this build and processor have: the
// reader's rules must not depend on the way its blocks were indexed.
class FieldTable : public ::testing::TestWithParam<std::tuple<Case, Way>> {
 protected:
  void SetUp() override {
    if (!convert::use_index_way(std::get<1>(GetParam()).way)) GTEST_SKIP() << "not available";
  }
  void TearDown() override { convert::use_best_index_way(); }
  static const Case& row() { return std::get<0>(GetParam()); }
};

// The row's name, then the way's.
struct RowAndWayName {
  template <class Info>
  std::string operator()(const Info& info) const {
    const std::string row = testing_support::CaseName()(
        ::testing::TestParamInfo<Case>(std::get<0>(info.param), info.index));
    return row + "_by_" + std::get<1>(info.param).name;
  }
};

TEST_P(FieldTable, SplitsAndTakesValues) {
  const Case& c = row();
  // The same fields whatever the block boundaries are.
  for (std::size_t chunk : {512u, 1u, 2u, 3u}) {
    EXPECT_EQ(fields_of(c.input, chunk), c.fields) << c.name << " with reads of " << chunk;
  }
}

// The row after a full block of whole lines, and as the end of a block that starts with
// whole lines, so that a row of lines is taken as lines of such a block.
TEST_P(FieldTable, AfterAndInBlocksOfWholeLines) {
  const Case& c = row();
  constexpr std::size_t kBlock = convert::FieldReader::kBlockSize;
  ASSERT_LE(c.input.size() + 3, kBlock);
  for (std::size_t lines : {kBlock, kBlock - c.input.size()}) {
    std::vector<std::string> fields;
    const std::string input = whole_lines(lines, fields) + c.input;
    fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    EXPECT_EQ(fields_of(input, 512), fields) << c.name << " after " << lines;
  }
}

// Skipping fields, then taking one, gives that field, whichever way the skipped ones went.
TEST_P(FieldTable, SkipsAsItTakes) {
  const Case& c = row();
  std::vector<std::string> fields;
  const std::string input =
      whole_lines(convert::FieldReader::kBlockSize - c.input.size(), fields) + c.input;
  fields.insert(fields.end(), c.fields.begin(), c.fields.end());
  for (std::size_t chunk : {512u, 1u}) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
      EXPECT_EQ(field_after(input, chunk, k), fields[k])
          << c.name << " field " << k << " with reads of " << chunk;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldTable,
    ::testing::Combine(
        ::testing::Values(
            Case{"empty data", "", {}},
            Case{"Ctrl-Z first",
                 "\x1a"
                 "A\r\n",
                 {}},
            Case{"CR LF lines", "A1\r\nA2\r\n", {"A1", "A2"}},
            Case{"last line without line end", "A1\r\nA2", {"A1", "A2"}},
            Case{"CR-only lines", "A1\rA2\r", {"A1", "A2"}},
            Case{"CR then other byte stays", "A\rB", {"A", "B"}},
            Case{"one LF after CR only", "A\r\n\nB\r\n", {"A", "B"}},
            Case{"LF does not end a field", "A\nB\nC", {"ABC"}},
            Case{"LF CR does not end a field", "A\n\rB\rC", {"AB", "C"}},
            Case{"LF LF CR drops one CR", "A\n\n\r\rB", {"A", "B"}},
            Case{"comma splits", "10,20\r\n", {"10", "20"}},
            Case{"two commas give an empty value", "a,,b", {"a", "", "b"}},
            Case{"comma at the end, then no data", "a,", {"a"}},
            Case{"quoted comma", "\"10,20\"\r\nX", {"10,20", "X"}},
            Case{"quoted CR LF kept", "\"a\r\nb\"\r\n", {"a\\r\\nb"}},
            Case{"quoted blanks kept", "  \"  x  \"  ,y", {"  x  ", "y"}},
            Case{"empty quotes", "\"\"\r\n", {""}},
            Case{"unclosed quote runs to the end", "\"abc", {"abc"}},
            Case{"byte after closing quote starts the next field", "\"a\"b\r\n", {"a", "b"}},
            Case{"blanks tab trimmed", "  \t12   \r\n", {"12"}},
            Case{"trailing tab stays", "12\t\r\n", {"12\\x09"}},
            Case{"leading tab then quote", "\t\"ab\"cd\r\n", {"ab"}},
            Case{"NUL dropped",
                 std::string("1\0"
                             "2\r\n",
                             5),
                 {"12"}},
            Case{"NUL dropped in quotes",
                 std::string("\"1\0"
                             "2\"",
                             5),
                 {"12"}},
            Case{"empty line is an empty field", "\r\n", {""}},
            Case{"only blanks after a field", "A\r\n   ", {"A", "!"}},
            Case{"Ctrl-Z ends the data mid-field",
                 "AB\x1a"
                 "CD\r\nE",
                 {"AB"}},
            Case{"Ctrl-Z after the last line",
                 "A\r\n\x1a"
                 "B",
                 {"A"}},
            Case{"high bytes pass through", "\xe4\xff\r\n", {"\\xE4\\xFF"}}),
        ::testing::ValuesIn(kWays)),
    RowAndWayName());

TEST(FieldReader, EndTestConsumesNothing) {
  MemorySource src("A\r\n");
  convert::FieldReader reader(src);
  EXPECT_TRUE(reader.load_data());
  EXPECT_TRUE(reader.load_data());
  EXPECT_EQ(read_value(reader), "A");
  EXPECT_FALSE(reader.load_data());
  EXPECT_FALSE(reader.load_data());
}

TEST(FieldReader, NothingAfterCtrlZIsRead) {
  const std::string input = "A\r\n\x1a" + std::string(5000, 'x');
  MemorySource src(input);
  convert::FieldReader reader(src);
  read_value(reader);
  EXPECT_FALSE(reader.load_data());
  EXPECT_EQ(src.reads, 1);  // the block with the mark was the last one asked for
}

// A quoted field of n bytes, built by appending (GCC 12 misreads the concatenation).
std::string quoted(std::size_t n) {
  std::string out = "\"";
  out.append(n, 'x');
  out += '"';
  return out;
}

TEST(FieldReader, CollectLimit) {
  struct Limit {
    std::string input;
    bool fails;
  };
  const std::vector<Limit> cases = {
      {std::string(32766, 'x'), false},
      {std::string(32767, 'x'), true},
      {quoted(32765), false},  // the opening quote counts
      {quoted(32766), true},
      {std::string(32766, 'x') + std::string(10, '\n') + "\r", false},  // dropped LFs do not
  };
  for (const Limit& c : cases) {
    MemorySource src(c.input);
    convert::FieldReader reader(src);
    const auto kind = testing_support::failure_kind_of([&] { read_value(reader); });
    EXPECT_EQ(kind, c.fails ? std::optional(core::FailureKind::kFieldTooLong) : std::nullopt)
        << c.input.size();
  }
}

TEST(FieldReader, LongLineFailsWithoutReadingOn) {
  MemorySource src(std::string(10'000'000, 'x'));
  convert::FieldReader reader(src);
  EXPECT_EQ(testing_support::failure_kind_of([&] { read_value(reader); }),
            core::FailureKind::kFieldTooLong);
  EXPECT_LT(src.consumed(), 33'000u);
}

// A block of whole lines that follows one that is not, and starts with an LF that belongs to
// the next field (the block before ended with a comma). What was found in the block before
// must not be taken for this block's stops.
TEST(FieldReader, BlockOfLinesAfterOtherBlock) {
  const std::string input = std::string("0123456789,bcde,") + "\nab\r\ncdefg\r\nhi\r\n";
  const std::vector<std::string> want = {"0123456789", "bcde", "ab", "cdefg", "hi"};
  for (std::size_t chunk : {16u, 1u}) EXPECT_EQ(fields_of(input, chunk), want) << chunk;
  for (std::size_t skipped = 1; skipped <= 4; ++skipped) {
    MemorySource src(input, 16);
    convert::FieldReader reader(src);
    reader.skip_fields(skipped);
    EXPECT_EQ(visible(std::string(read_value(reader))), want[skipped]) << skipped;
  }
}

// The value rule on a whole text, and fed the same text in two pieces split anywhere, as the
// general path feeds it: the same value.
TEST(ValueRule, WholeAndInPieces) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  \t12   ", "12"}, {"\"a b\"", "a b"}, {"\"a b", "a b"}, {" \" x\" y", " x"},
      {"   ", ""},         {"a\t", "a\t"},     {"", ""},         {"a  b  ", "a  b"},
  };
  for (const auto& [raw, value] : cases) {
    EXPECT_EQ(convert::value_of(raw), value) << visible(raw);
    for (std::size_t cut = 0; cut <= raw.size(); ++cut) {
      convert::ValueRule rule;
      std::string parts;
      for (const std::string& piece : {raw.substr(0, cut), raw.substr(cut)}) {
        const convert::ValueRule::Part part = rule.feed(piece.data(), piece.size());
        parts += piece.substr(part.begin, part.end - part.begin);
      }
      EXPECT_EQ(parts.substr(0, rule.size()), value) << visible(raw) << " cut at " << cut;
    }
  }
}

}  // namespace
