// Key decoder: what each terminal's bytes give as keystrokes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.hpp"
#include "host/posix/key_decoder.hpp"

namespace {

using host::KeyDecoder;

// Runs one decoder over all the bytes and appends what each call gives in order, so the result
// doesn't show whether a byte or the quiet time gave a keystroke. With quiet_ms 0, a sequence
// still unfinished at the end gives nothing.
std::vector<int> decode(const std::string& bytes, int quiet_ms) {
  KeyDecoder d;
  std::vector<int> out;
  auto take = [&](host::Keys keys) {
    // A call may give no keystroke, as for a first Esc, so only the first count entries are read.
    for (std::size_t i = 0; i < keys.count; ++i) out.push_back(keys.key[i].byte);
  };
  // Unsigned, so that 0xFF goes in as 255 and not as -1 where char is signed.
  for (unsigned char b : bytes) take(d.feed(b));
  if (quiet_ms > 0) take(d.quiet(quiet_ms));
  return out;
}

struct Case {
  const char* name;
  // A std::string, because the NUL case holds a zero byte, at which a C string would end.
  std::string bytes;
  std::vector<int> keys;  // 0 is a keystroke without a character
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class KeyDecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, GivesOneByteAKeystroke) {
  const Case& c = GetParam();
  // 50 ms is just enough to end a lone Esc. Comparing whole vectors also catches an extra
  // keystroke given after a sequence that was already complete.
  EXPECT_EQ(decode(c.bytes, 50), c.keys) << c.name;
}

// A hex escape in a literal takes in every hex digit after it, so a new case with a digit or a
// letter from a to f there must split the literal.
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

// The limit is met from both sides: 49 ms gives nothing, and 1 ms more makes 50 and gives the Esc.
TEST(KeyDecoder, LoneEscWaitsForQuietTime) {
  KeyDecoder d;
  EXPECT_EQ(d.feed(0x1B).count, 0u);
  EXPECT_TRUE(d.pending());
  EXPECT_EQ(d.quiet(49).count, 0u);
  const host::Keys keys = d.quiet(1);  // quiet time adds up
  ASSERT_EQ(keys.count, 1u);
  EXPECT_EQ(keys.key[0].byte, 0x1B);
  EXPECT_FALSE(d.pending());
}

// Without the reset, 40 + 40 = 80 ms would pass the 50 ms limit and cut the sequence before its
// final 'A'.
TEST(KeyDecoder, ByteAfterEscResetsQuietTime) {
  KeyDecoder d;
  d.feed(0x1B);
  d.quiet(40);
  EXPECT_EQ(d.feed('[').count, 0u);
  EXPECT_EQ(d.quiet(40).count, 0u);  // the 40 ms before '[' do not count
  EXPECT_EQ(d.feed('A').count, 1u);
}

TEST(KeyDecoder, QuietWithNothingPendingGivesNothing) {
  KeyDecoder d;
  EXPECT_EQ(d.quiet(1000).count, 0u);
}

}  // namespace
