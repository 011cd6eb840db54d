// The key-event decoder: which console key events answer the question, and with what byte.
// The records are as Windows delivers them: a virtual-key code, the character (0 for none)
// and the modifier state.
#include <gtest/gtest.h>

#include "case_name.hpp"
#include "host/win32/key_decoder.hpp"

namespace {

struct KeyEventCase {
  const char* name;
  bool down;
  WORD repeat;
  WORD vk;
  wchar_t ch;
  DWORD modifiers;
  host::KeyEventKeystrokes expected;
};

KEY_EVENT_RECORD record_of(const KeyEventCase& c) {
  KEY_EVENT_RECORD r{};
  r.bKeyDown = c.down ? TRUE : FALSE;
  r.wRepeatCount = c.repeat;
  r.wVirtualKeyCode = c.vk;
  r.uChar.UnicodeChar = c.ch;
  r.dwControlKeyState = c.modifiers;
  return r;
}

class KeyEvents : public ::testing::TestWithParam<KeyEventCase> {};

TEST_P(KeyEvents, GiveTheirKeystrokes) {
  EXPECT_EQ(host::keystrokes_of(record_of(GetParam())), GetParam().expected);
}

constexpr bool kDown = true;
constexpr bool kUp = false;
constexpr DWORD kNone = 0;
constexpr WORD kVkY = 'Y';
constexpr WORD kVkN = 'N';
constexpr WORD kVkQ = 'Q';
constexpr WORD kVkE = 'E';
constexpr WORD kVk2 = '2';
constexpr WORD kVk7 = '7';
constexpr WORD kVkOem4 = 0xDB;  // the key right of 0: on a German layout, AltGr gives a backslash
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

INSTANTIATE_TEST_SUITE_P(
    Answers, KeyEvents,
    ::testing::Values(KeyEventCase{"y", kDown, 1, kVkY, L'y', kNone, {1, 'y'}},
                      KeyEventCase{"Y with shift", kDown, 1, kVkY, L'Y', SHIFT_PRESSED, {1, 'Y'}},
                      KeyEventCase{"Y with caps lock", kDown, 1, kVkY, L'Y', CAPSLOCK_ON, {1, 'Y'}},
                      KeyEventCase{"n", kDown, 1, kVkN, L'n', kNone, {1, 'n'}},
                      KeyEventCase{"N with shift", kDown, 1, kVkN, L'N', SHIFT_PRESSED, {1, 'N'}},
                      KeyEventCase{"y with num lock", kDown, 1, kVkY, L'y', NUMLOCK_ON, {1, 'y'}}),
    testing_support::CaseName{});

INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, KeyEvents,
    ::testing::Values(
        KeyEventCase{"enter", kDown, 1, VK_RETURN, L'\r', kNone, {1, 0x0D}},
        KeyEventCase{"enter on keypad", kDown, 1, VK_RETURN, L'\r', ENHANCED_KEY, {1, 0x0D}},
        KeyEventCase{"escape", kDown, 1, VK_ESCAPE, 0x1B, kNone, {1, 0x1B}},
        // Wine's console gives Esc no character; it answers no more than Windows' 0x1B does.
        KeyEventCase{"escape as wine gives it", kDown, 1, VK_ESCAPE, 0, kNone, {1, 0x00}},
        KeyEventCase{"backspace", kDown, 1, VK_BACK, 0x08, kNone, {1, 0x08}},
        KeyEventCase{"tab", kDown, 1, VK_TAB, L'\t', kNone, {1, 0x09}},
        KeyEventCase{"ctrl c", kDown, 1, 'C', 0x03, LEFT_CTRL_PRESSED, {1, 0x03}},
        KeyEventCase{"ctrl y", kDown, 1, kVkY, 0x19, RIGHT_CTRL_PRESSED, {1, 0x19}},
        KeyEventCase{"ctrl backspace", kDown, 1, VK_BACK, 0x7F, LEFT_CTRL_PRESSED, {1, 0x7F}},
        KeyEventCase{
            "ctrl break", kDown, 1, VK_CANCEL, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY, {1, 0x00}}),
    testing_support::CaseName{});

INSTANTIATE_TEST_SUITE_P(
    NoCharacter, KeyEvents,
    ::testing::Values(KeyEventCase{"f1", kDown, 1, VK_F1, 0, kNone, {1, 0x00}},
                      KeyEventCase{"f12", kDown, 1, VK_F12, 0, kNone, {1, 0x00}},
                      KeyEventCase{"up", kDown, 1, VK_UP, 0, ENHANCED_KEY, {1, 0x00}},
                      KeyEventCase{
                          "keypad up without num lock", kDown, 1, VK_UP, 0, kNone, {1, 0x00}},
                      KeyEventCase{"delete", kDown, 1, VK_DELETE, 0, ENHANCED_KEY, {1, 0x00}},
                      KeyEventCase{"windows key alone", kDown, 1, VK_LWIN, 0, kNone, {1, 0x00}}),
    testing_support::CaseName{});

// A modifier or lock key alone is no keystroke at all, held or not, with a character or not:
// on the PC it puts nothing into the keyboard's buffer, so it ends no key wait.
INSTANTIATE_TEST_SUITE_P(
    ModifierAlone, KeyEvents,
    ::testing::Values(
        KeyEventCase{"shift alone", kDown, 1, VK_SHIFT, 0, SHIFT_PRESSED, {0, 0x00}},
        KeyEventCase{"left shift", kDown, 1, VK_LSHIFT, 0, SHIFT_PRESSED, {0, 0x00}},
        KeyEventCase{"right shift", kDown, 1, VK_RSHIFT, 0, SHIFT_PRESSED, {0, 0x00}},
        KeyEventCase{"ctrl alone", kDown, 1, VK_CONTROL, 0, LEFT_CTRL_PRESSED, {0, 0x00}},
        KeyEventCase{
            "right ctrl", kDown, 1, VK_CONTROL, 0, RIGHT_CTRL_PRESSED | ENHANCED_KEY, {0, 0x00}},
        KeyEventCase{"left ctrl code", kDown, 1, VK_LCONTROL, 0, LEFT_CTRL_PRESSED, {0, 0x00}},
        KeyEventCase{"right ctrl code", kDown, 1, VK_RCONTROL, 0, RIGHT_CTRL_PRESSED, {0, 0x00}},
        KeyEventCase{"alt alone", kDown, 1, VK_MENU, 0, LEFT_ALT_PRESSED, {0, 0x00}},
        KeyEventCase{"left alt code", kDown, 1, VK_LMENU, 0, LEFT_ALT_PRESSED, {0, 0x00}},
        KeyEventCase{"right alt code", kDown, 1, VK_RMENU, 0, RIGHT_ALT_PRESSED, {0, 0x00}},
        KeyEventCase{"altgr alone", kDown, 1, VK_MENU, 0, kAltGr | ENHANCED_KEY, {0, 0x00}},
        KeyEventCase{"caps lock alone", kDown, 1, VK_CAPITAL, 0, CAPSLOCK_ON, {0, 0x00}},
        KeyEventCase{"num lock alone", kDown, 1, VK_NUMLOCK, 0, NUMLOCK_ON, {0, 0x00}},
        KeyEventCase{"scroll lock alone", kDown, 1, VK_SCROLL, 0, SCROLLLOCK_ON, {0, 0x00}},
        KeyEventCase{"shift held", kDown, 7, VK_SHIFT, 0, SHIFT_PRESSED, {0, 0x00}},
        KeyEventCase{"count of zero", kDown, 0, VK_CONTROL, 0, LEFT_CTRL_PRESSED, {0, 0x00}},
        // A program that feeds the console may give a modifier's key-down a character.
        KeyEventCase{"alt with a character", kDown, 1, VK_MENU, L'y', LEFT_ALT_PRESSED, {0, 0x00}}),
    testing_support::CaseName{});

// Alt without Ctrl never answers, even where the console reports the letter.
INSTANTIATE_TEST_SUITE_P(
    AltWithAKey, KeyEvents,
    ::testing::Values(
        KeyEventCase{"alt y", kDown, 1, kVkY, L'y', LEFT_ALT_PRESSED, {1, 0x00}},
        KeyEventCase{"right alt y", kDown, 1, kVkY, L'y', RIGHT_ALT_PRESSED, {1, 0x00}},
        KeyEventCase{
            "alt shift Y", kDown, 1, kVkY, L'Y', LEFT_ALT_PRESSED | SHIFT_PRESSED, {1, 0x00}},
        KeyEventCase{"alt n", kDown, 1, kVkN, L'n', LEFT_ALT_PRESSED, {1, 0x00}},
        KeyEventCase{"alt y without a character", kDown, 1, kVkY, 0, LEFT_ALT_PRESSED, {1, 0x00}},
        KeyEventCase{"alt f1", kDown, 1, VK_F1, 0, LEFT_ALT_PRESSED, {1, 0x00}},
        KeyEventCase{"alt escape", kDown, 1, VK_ESCAPE, 0x1B, LEFT_ALT_PRESSED, {1, 0x00}}),
    testing_support::CaseName{});

// AltGr arrives as right Alt with left Ctrl, or as Ctrl with Alt, and gives its character.
INSTANTIATE_TEST_SUITE_P(
    AltGr, KeyEvents,
    ::testing::Values(
        KeyEventCase{"altgr q at sign", kDown, 1, kVkQ, L'@', kAltGr, {1, '@'}},
        KeyEventCase{"altgr 7 brace", kDown, 1, kVk7, L'{', kAltGr, {1, '{'}},
        KeyEventCase{"altgr backslash", kDown, 1, kVkOem4, L'\\', kAltGr, {1, '\\'}},
        KeyEventCase{
            "ctrl alt q", kDown, 1, kVkQ, L'@', LEFT_CTRL_PRESSED | LEFT_ALT_PRESSED, {1, '@'}},
        KeyEventCase{"altgr e euro sign", kDown, 1, kVkE, L'\u20ac', kAltGr, {1, 0x00}},
        KeyEventCase{"altgr 2 superscript two", kDown, 1, kVk2, L'\u00b2', kAltGr, {1, 0x00}},
        KeyEventCase{"altgr f1", kDown, 1, VK_F1, 0, kAltGr, {1, 0x00}}),
    testing_support::CaseName{});

// A character outside ASCII has no byte without a code page, and none of them can answer.
INSTANTIATE_TEST_SUITE_P(
    NonAscii, KeyEvents,
    ::testing::Values(
        KeyEventCase{"y acute", kDown, 1, kVkY, L'\u00fd', kNone, {1, 0x00}},
        KeyEventCase{"latin 1 top", kDown, 1, 0, L'\u00ff', kNone, {1, 0x00}},
        KeyEventCase{"first past ascii", kDown, 1, 0, L'\u0080', kNone, {1, 0x00}},
        KeyEventCase{"fullwidth Y", kDown, 1, kVkY, L'\uff39', kNone, {1, 0x00}},
        KeyEventCase{"high surrogate", kDown, 1, 0, wchar_t(0xD83D), kNone, {1, 0x00}},
        KeyEventCase{"low surrogate", kDown, 1, 0, wchar_t(0xDE00), kNone, {1, 0x00}}),
    testing_support::CaseName{});

INSTANTIATE_TEST_SUITE_P(
    KeyUp, KeyEvents,
    ::testing::Values(KeyEventCase{"y up", kUp, 1, kVkY, L'y', kNone, {0, 0x00}},
                      KeyEventCase{"Y up", kUp, 1, kVkY, L'Y', SHIFT_PRESSED, {0, 0x00}},
                      KeyEventCase{"n up", kUp, 1, kVkN, L'n', kNone, {0, 0x00}},
                      KeyEventCase{"f1 up", kUp, 1, VK_F1, 0, kNone, {0, 0x00}},
                      KeyEventCase{
                          "alt up after alt numpad", kUp, 1, VK_MENU, L'y', kNone, {0, 0x00}},
                      KeyEventCase{"shift up", kUp, 1, VK_SHIFT, 0, kNone, {0, 0x00}}),
    testing_support::CaseName{});

// A held key may come as one event that stands for several keystrokes.
INSTANTIATE_TEST_SUITE_P(
    Repeats, KeyEvents,
    ::testing::Values(
        KeyEventCase{"y three times", kDown, 3, kVkY, L'y', kNone, {3, 'y'}},
        KeyEventCase{"x twice", kDown, 2, 'X', L'x', kNone, {2, 'x'}},
        KeyEventCase{"f1 five times", kDown, 5, VK_F1, 0, kNone, {5, 0x00}},
        KeyEventCase{"alt y twice", kDown, 2, kVkY, L'y', LEFT_ALT_PRESSED, {2, 0x00}},
        KeyEventCase{"count of zero is one", kDown, 0, kVkN, L'n', kNone, {1, 'n'}},
        KeyEventCase{"largest count", kDown, 0xFFFF, kVkN, L'n', kNone, {0xFFFF, 'n'}},
        KeyEventCase{"key up with a count", kUp, 4, kVkY, L'y', kNone, {0, 0x00}}),
    testing_support::CaseName{});

}  // namespace
