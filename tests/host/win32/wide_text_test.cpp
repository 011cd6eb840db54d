// WTF-8: UTF-16 text to bytes and back, lone surrogates included; malformed bytes refused.
#include <gtest/gtest.h>

#include "case_name.hpp"
#include "host/win32/wide_text.hpp"

namespace {

// One row serves both directions, so bytes must be the only encoding of wide. The view owns
// nothing; the rows point it at string literals, which outlive the tests.
struct RoundTripCase {
  const char* name;
  std::wstring wide;
  std::string_view bytes;
};

class WideTextRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WideTextRoundTrip, EncodesToTheBytes) {
  EXPECT_EQ(host::bytes_from_wide(GetParam().wide), GetParam().bytes);
}

// Surrogates must come back as they were: ED A0 80, which strict UTF-8 refuses, gives the single
// unit D800 and no replacement.
TEST_P(WideTextRoundTrip, DecodesBackToTheSameUnits) {
  EXPECT_EQ(host::wide_from_bytes(GetParam().bytes), GetParam().wide);
}

// The rows sit on the edges where the encoded length changes: U+07FF is the last code point in two
// bytes, U+0800 the first in three, U+10000 the first in four. The row with a NUL gives its
// lengths, since a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, WideTextRoundTrip,
    ::testing::Values(
        RoundTripCase{"empty", L"", ""},
        RoundTripCase{"ascii with controls", L"C:\\PWRD\t\x7f", "C:\\PWRD\t\x7f"},
        RoundTripCase{"nul kept", std::wstring(L"a\0b", 3), std::string_view("a\0b", 3)},
        RoundTripCase{"two bytes low", L"\u0080", "\xc2\x80"},
        RoundTripCase{"two bytes high", L"\u07ff", "\xdf\xbf"},
        RoundTripCase{"three bytes low", L"\u0800", "\xe0\xa0\x80"},
        RoundTripCase{"three bytes high", L"\uffff", "\xef\xbf\xbf"},
        RoundTripCase{"pair lowest", L"\U00010000", "\xf0\x90\x80\x80"},
        RoundTripCase{"pair highest", L"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        RoundTripCase{"lone high surrogate", std::wstring(1, wchar_t(0xD800)), "\xed\xa0\x80"},
        RoundTripCase{"lone low surrogate", std::wstring(1, wchar_t(0xDFFF)), "\xed\xbf\xbf"},
        RoundTripCase{"low before high is two lone units",
                      std::wstring{wchar_t(0xDC00), wchar_t(0xD800)}, "\xed\xb0\x80\xed\xa0\x80"},
        RoundTripCase{"high then ascii", std::wstring{wchar_t(0xDBFF), L'a'},
                      "\xed\xaf\xbf"
                      "a"}),
    testing_support::CaseName{});

// Checked in one direction only: U+FFFD encodes as EF BF BD, so the bad bytes cannot be had back.
struct MalformedCase {
  const char* name;
  std::string_view bytes;
  std::wstring wide;
};

class WideTextMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(WideTextMalformed, EachBadByteBecomesAReplacement) {
  EXPECT_EQ(host::wide_from_bytes(GetParam().bytes), GetParam().wide);
}

// C0 AF and E0 80 AF spell the slash, 2F, in too many bytes; F4 90 80 80 would be 110000, one past
// the last code point. After a cut-off E2 the "a" must survive, and its literal is split because
// "\xe2a" would read as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Table, WideTextMalformed,
    ::testing::Values(MalformedCase{"lone continuation", "a\x80z", L"a\ufffdz"},
                      MalformedCase{"overlong slash", "\xc0\xaf", L"\ufffd\ufffd"},
                      MalformedCase{"overlong three bytes", "\xe0\x80\xaf", L"\ufffd\ufffd\ufffd"},
                      MalformedCase{"past the last code point", "\xf4\x90\x80\x80",
                                    L"\ufffd\ufffd\ufffd\ufffd"},
                      MalformedCase{"lead byte f5", "\xf5", L"\ufffd"},
                      MalformedCase{"cut short at the end", "a\xe2\x82", L"a\ufffd\ufffd"},
                      MalformedCase{"cut short by ascii",
                                    "\xe2"
                                    "a",
                                    L"\ufffda"}),
    testing_support::CaseName{});

}  // namespace
