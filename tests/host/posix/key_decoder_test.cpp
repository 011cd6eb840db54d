// Key decoder: what each terminal's bytes give as keystrokes.
#include "host/posix/key_decoder.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "case_name.hpp"

namespace {

using host::KeyDecoder;

// Runs one burst of bytes through a fresh decoder, with no quiet time between them, and flattens
// the keystrokes of all calls into one list in the order they came. Quiet time passes once, after
// the last byte, and a quiet_ms of 0 leaves that step out.
std::vector<int> decode(const std::string& bytes, int quiet_ms) {
  KeyDecoder d;
  std::vector<int> out;
  auto take = [&](host::Keys keys) {
    // One call may give no keystroke at all, so count decides how many entries of key are read.
    for (std::size_t i = 0; i < keys.count; ++i) out.push_back(keys.key[i].byte);
  };
  // Taking each byte as unsigned char keeps 0x80 to 0xFF positive where plain char is signed; the
  // stray byte 0xFF must come out as 255, not -1.
  for (unsigned char b : bytes) take(d.feed(b));
  if (quiet_ms > 0) take(d.quiet(quiet_ms));
  return out;
}

struct Case {
  const char* name;
  // A std::string holds a NUL byte, but one made from a plain literal stops before it, which is
  // why the Ctrl-Space case builds its string by count.
  std::string bytes;
  // The NUL of Ctrl-Space compares as 0 too, so the table cannot tell it from a key without a
  // character.
  std::vector<int> keys;  // 0 is a keystroke without a character
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a failure would dump the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Empty, because the one test body below serves all three tables; each instantiation needs its own
// prefix.
class KeyDecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, GivesOneByteAKeystroke) {
  const Case& c = GetParam();
  // 50 ms is just enough to end an unfinished sequence, so "\x1b[1;5" still gives its one 0.
  // Comparing whole lists also catches an extra or a missing keystroke.
  EXPECT_EQ(decode(c.bytes, 50), c.keys) << c.name;
}

// A hex escape takes in every hex digit after it: "\xc3y" is two bytes, but a letter from a to f
// or a digit in place of the y would need a split literal.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderTable,
    ::testing::Values(
        Case{"letters", "yYnN", {'y', 'Y', 'n', 'N'}},
        Case{"control keys", "\r\x7f\x08\x03\x1c\x1a", {0x0D, 0x7F, 0x08, 0x03, 0x1C, 0x1A}},
        Case{"NUL from Ctrl-Space", std::string(1, '\0'), {0}},
        Case{"lone Esc after quiet", "\x1b", {0x1B}}, Case{"xterm F1 (SS3)", "\x1bOP", {0}},
        Case{"vt100 keypad (SS3)", "\x1bOy", {0}}, Case{"xterm F5", "\x1b[15~", {0}},
        Case{"xterm Up", "\x1b[A", {0}}, Case{"Ctrl-Shift-Up", "\x1b[1;6A", {0}},
        Case{"Alt-Down", "\x1b[1;3B", {0}}, Case{"rxvt F1", "\x1b[11~", {0}},
        Case{"rxvt Shift-F1 ends in $", "\x1b[23$", {0}},
        Case{"CSI final y is not an answer", "\x1b[1y", {0}},
        Case{"Linux console F1", "\x1b[[A", {0}}, Case{"Linux console F5", "\x1b[[E", {0}},
        Case{"Alt-y", "\x1by", {0}}, Case{"Alt-N", "\x1bN", {0}},
        Case{"Alt-Up as rxvt sends it", "\x1b\x1b[A", {0}},
        Case{"Alt-Esc after quiet", "\x1b\x1b", {0}},
        Case{"Alt-Alt-y is one key", "\x1b\x1by", {0}},
        Case{"Alt-Esc then Enter", "\x1b\x1b\r", {0, 0x0D}},
        Case{"Alt with a broken UTF-8 letter keeps its y", "\x1b\xc3y", {0}},
        Case{"Alt with a UTF-8 letter", "\x1b\xc3\xa9", {0}},
        Case{"UTF-8 letter", "\xc3\xa9y", {0, 'y'}},
        Case{"three-byte UTF-8", "\xe2\x82\xacn", {0, 'n'}},
        Case{"stray high byte", "\xff", {0xFF}}, Case{"keys after a sequence", "\x1b[Ay", {0, 'y'}},
        Case{"several keys in one read", "\x1bOP\x1b[[B\x1b[24~Y", {0, 0, 0, 'Y'}},
        Case{"control byte cuts a CSI short", "\x1b[1\ry", {0, 0x0D, 'y'}},
        Case{"Esc cuts an SS3 short", "\x1bO\x1bOP", {0, 0}},
        Case{"broken UTF-8 then a letter", "\xc3y", {0, 'y'}},
        Case{"unfinished CSI after quiet", "\x1b[1;5", {0}}),
    testing_support::CaseName());

// Mouse reports: the classic one's three bytes are the button, column and row plus 32, so a
// click in column 57 or 46 sends Y or N; the SGR and urxvt forms are CSI sequences.
INSTANTIATE_TEST_SUITE_P(
    Mouse, KeyDecoderTable,
    ::testing::Values(
        Case{"classic press in column 57", "\x1b[M Y5", {0}},
        Case{"classic press in column 46 then a key", "\x1b[M N5y", {0, 'y'}},
        Case{"classic report of letters only", "\x1b[MyYn", {0}},
        Case{"classic report of high bytes", "\x1b[M\xff\xc3\xa9n", {0, 'n'}},
        Case{"classic press and release in one read", "\x1b[M Y5\x1b[M#Y5N", {0, 0, 'N'}},
        Case{"classic report cut short by quiet", "\x1b[M Y", {0}},
        Case{"Alt with a classic report", "\x1b\x1b[M Y5", {0}},
        Case{"SGR press and release", "\x1b[<0;57;5M\x1b[<0;57;5m", {0, 0}},
        Case{"urxvt press", "\x1b[32;57;5M", {0}}),
    testing_support::CaseName());

// String sequences of terminal replies: OSC ends at BEL or ST, DCS, APC, PM and SOS at ST.
INSTANTIATE_TEST_SUITE_P(
    Strings, KeyDecoderTable,
    ::testing::Values(
        Case{"OSC clipboard reply ended by BEL", "\x1b]52;c;YW55\x07", {0}},
        Case{"OSC clipboard reply ended by ST", "\x1b]52;c;YW55\x1b\\", {0}},
        Case{"OSC title then a key", "\x1b]l Yes or No\x1b\\n", {0, 'n'}},
        Case{"DCS settings reply", "\x1bP1$r0;1m\x1b\\y", {0, 'y'}},
        Case{"BEL does not end a DCS", "\x1bPy\x07Y\x1b\\N", {0, 'N'}},
        Case{"APC", "\x1b_Gi=1;OK\x1b\\", {0}}, Case{"PM", "\x1b^yes\x1b\\", {0}},
        Case{"SOS", "\x1bXno\x1b\\", {0}},
        Case{"controls and UTF-8 inside a string", "\x1b]2;\r\n\x7f\xc3\xa9Y\x07", {0}},
        Case{"8-bit ST does not end a string", "\x1b]2;\xe2\x80\x9cY\x9cN\x07y", {0, 'y'}},
        Case{"8-bit OSC is a byte of its own", "\x9d", {0x9D}},
        Case{"ESC [ inside a string begins a key", "\x1b]2;Y\x1b[Ay", {0, 0, 'y'}},
        Case{"ESC O inside a string begins a key", "\x1bPY\x1bOPn", {0, 0, 'n'}},
        Case{"ESC and a letter inside a string is Alt", "\x1b]2;Y\x1byn", {0, 0, 'n'}},
        Case{"a string cut by another string", "\x1b]2;a\x1b]52;c;Y\x07y", {0, 0, 'y'}},
        Case{"a string and a lone ESC after quiet", "\x1b]2;Y\x1b", {0}},
        Case{"an unterminated string after quiet", "\x1b]52;c;YW55", {0}},
        Case{"Alt-] after quiet", "\x1b]", {0}}),
    testing_support::CaseName());

// The bound: a string of kMaxStringBytes is whole whatever ends it; the byte past the bound
// ends it and belongs to it, and what follows is keys again.
TEST(KeyDecoder, StringBound) {
  // Filled with Y so that a byte leaking out of the string shows up as a keystroke in the result.
  const std::string body(KeyDecoder::kMaxStringBytes, 'Y');
  EXPECT_EQ(decode("\x1b]" + body + "\x07n", 50), (std::vector<int>{0, 'n'}));
  // Both bytes of ST come after a full body and still belong to the string; neither counts as the
  // byte past the bound.
  EXPECT_EQ(decode("\x1bP" + body + "\x1b\\n", 50), (std::vector<int>{0, 'n'}));
  // The extra Y is swallowed as the string's last byte; if it leaked, the list would be 0, Y, n.
  EXPECT_EQ(decode("\x1b]" + body + "Yn", 50), (std::vector<int>{0, 'n'}));
  // The y has already ended the string, so the ESC and backslash after it are no ST but a key of
  // their own, the second 0.
  EXPECT_EQ(decode("\x1bP" + body + "y\x1b\\", 50), (std::vector<int>{0, 0}));
}

// A string or a mouse report that arrives in pieces stays one key while the pieces come
// within the quiet time; after it, the next byte is a key.
TEST(KeyDecoder, SequenceInPiecesWithinQuietTime) {
  // Each piece is its bytes and the quiet time that follows them. One decoder lives through all
  // pieces, so an unfinished sequence carries over to the next.
  const auto run = [](std::initializer_list<std::pair<std::string, int>> pieces) {
    KeyDecoder d;
    std::vector<int> out;
    for (const auto& [bytes, quiet_ms] : pieces) {
      for (unsigned char b : bytes) {
        const host::Keys keys = d.feed(b);
        for (std::size_t i = 0; i < keys.count; ++i) out.push_back(keys.key[i].byte);
      }
      const host::Keys keys = d.quiet(quiet_ms);
      for (std::size_t i = 0; i < keys.count; ++i) out.push_back(keys.key[i].byte);
    }
    return out;
  };
  EXPECT_EQ(run({{"\x1b]52;c;", 49}, {"YW55\x07", 0}}), (std::vector<int>{0}));
  EXPECT_EQ(run({{"\x1b[M", 49}, {" Y5", 0}}), (std::vector<int>{0}));
  // At 50 ms the cut string gives its 0, and the Y that would have been its text is typed as a
  // key.
  EXPECT_EQ(run({{"\x1b]52;c;", 50}, {"Y", 0}}), (std::vector<int>{0, 'Y'}));
  EXPECT_EQ(run({{"\x1b[M ", 50}, {"Y", 0}}), (std::vector<int>{0, 'Y'}));
}

TEST(KeyDecoder, LoneEscWaitsForQuietTime) {
  KeyDecoder d;
  // An Esc may be the start of a sequence, so it is held back until more bytes or enough quiet
  // time settle it.
  EXPECT_EQ(d.feed(0x1B).count, 0u);
  EXPECT_TRUE(d.pending());
  EXPECT_EQ(d.quiet(49).count, 0u);
  const host::Keys keys = d.quiet(1);  // quiet time adds up
  // Stops the test here on a wrong count, since key[0] means something only when there is a
  // keystroke.
  ASSERT_EQ(keys.count, 1u);
  EXPECT_EQ(keys.key[0].byte, 0x1B);
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, ByteAfterEscResetsQuietTime) {
  KeyDecoder d;
  d.feed(0x1B);
  // If this time were kept, the second quiet(40) would reach 80 ms, past the 50 ms limit, and give
  // a key before the A arrives.
  d.quiet(40);
  EXPECT_EQ(d.feed('[').count, 0u);
  EXPECT_EQ(d.quiet(40).count, 0u);  // the 40 ms before '[' do not count
  EXPECT_EQ(d.feed('A').count, 1u);
}

TEST(KeyDecoder, QuietWithNothingPendingGivesNothing) {
  KeyDecoder d;
  // Far over the limit, yet with no byte held back there is nothing for the quiet time to end.
  EXPECT_EQ(d.quiet(1000).count, 0u);
}

}  // namespace
