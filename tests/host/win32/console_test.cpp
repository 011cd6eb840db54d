// The Windows host's screen and keyboard on a real console: the cells that clearing, writing
// and scrolling put into the window, a refused console call reported once by the next flush,
// and the keystrokes that key events give. They need a console, which Wine makes only for a
// process on a terminal: tests/host/win32/console.sh runs them under a pseudo-terminal.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "host/win32/io.hpp"
#include "host/win32/keyboard.hpp"
#include "host/win32/screen.hpp"

namespace {

using core::FailureKind;

// Skips where there is no console; fails instead in the run that is meant to have one.
void need_console() {
  const HANDLE out =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (out != INVALID_HANDLE_VALUE) {
    CloseHandle(out);
    return;
  }
  if (std::getenv("TIERSYNC_NEED_CONSOLE") != nullptr) {
    FAIL() << "no console, though the run is on a terminal";
  }
  GTEST_SKIP() << "no console: tests/host/win32/console.sh runs these on a terminal";
}

// The window the screen draws on: 20 columns by 6 rows, away from the buffer's top left
// corner, in a screen buffer of the test's own. Every cell of the buffer starts as '#' in
// white on red, so a cell that the screen should not touch shows it.
constexpr SHORT kLeft = 2;
constexpr SHORT kTop = 3;
constexpr int kCols = 20;
constexpr int kRows = 6;
constexpr WORD kBefore = 0x4F;

class WindowsConsole : public testing::Test {
 protected:
  void SetUp() override {
    need_console();
    if (IsSkipped() || HasFatalFailure()) return;
    buffer_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(buffer_, INVALID_HANDLE_VALUE);
    const SMALL_RECT window{kLeft, kTop, kLeft + kCols - 1, kTop + kRows - 1};
    ASSERT_TRUE(SetConsoleWindowInfo(buffer_, TRUE, &window));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(buffer_, &info));
    DWORD done = 0;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    ASSERT_TRUE(FillConsoleOutputCharacterW(buffer_, L'#', cells, COORD{0, 0}, &done));
    ASSERT_TRUE(FillConsoleOutputAttribute(buffer_, kBefore, cells, COORD{0, 0}, &done));
    ASSERT_TRUE(SetConsoleTextAttribute(buffer_, kBefore));
  }
  void TearDown() override {
    if (buffer_ != INVALID_HANDLE_VALUE) CloseHandle(buffer_);
  }

  static host::Streams streams_to(HANDLE out) {
    return host::Streams{host::kNoHandle, host::win32::seam(out), false, true};
  }

  // Row (from 1) of the window as text, from column col on; col 0 is the cell left of it.
  std::string row(int r, int col = 1) const {
    std::wstring cells(static_cast<std::size_t>(kCols - col + 1), L'?');
    DWORD got = 0;
    ReadConsoleOutputCharacterW(
        buffer_, cells.data(), static_cast<DWORD>(cells.size()),
        COORD{static_cast<SHORT>(kLeft + col - 1), static_cast<SHORT>(kTop + r - 1)}, &got);
    return std::string(cells.begin(), cells.begin() + got);
  }
  WORD attribute(int r, int col) const {
    WORD a = 0;
    DWORD got = 0;
    ReadConsoleOutputAttribute(
        buffer_, &a, 1,
        COORD{static_cast<SHORT>(kLeft + col - 1), static_cast<SHORT>(kTop + r - 1)}, &got);
    return a;
  }
  COORD cursor() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(buffer_, &info);
    return info.dwCursorPosition;
  }
  bool cursor_visible() const {
    CONSOLE_CURSOR_INFO info{};
    GetConsoleCursorInfo(buffer_, &info);
    return info.bVisible != FALSE;
  }

  HANDLE buffer_ = INVALID_HANDLE_VALUE;
};

std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// Clearing, writing and scrolling reach exactly the window's cells: the text area scrolls,
// the bottom row stays, and the cell left of the window keeps what it had.
TEST_F(WindowsConsole, DrawsIntoTheWindowOnly) {
  host::Screen& screen = host::win32::start_screen(streams_to(buffer_));
  EXPECT_EQ(screen.size().rows, kRows);
  EXPECT_EQ(screen.size().cols, kCols);

  screen.clear(0x07);
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(row(r), blanks(kCols)) << "row " << r;
  EXPECT_EQ(attribute(1, 1), 0x07);
  EXPECT_EQ(attribute(kRows, kCols), 0x07);
  EXPECT_EQ(row(1, 0).front(), '#');
  EXPECT_FALSE(cursor_visible());
  EXPECT_EQ(cursor().X, kLeft);
  EXPECT_EQ(cursor().Y, kTop);

  screen.write(1, 1, "Quellgate", 0x09);
  screen.write(2, 19, "ab", 0x07);  // ends in the row's last cell
  screen.write(5, 1, "last", 0x07);
  screen.write(6, 1, "bottom", 0x07);
  EXPECT_EQ(row(1), "Quellgate" + blanks(kCols - 9));
  EXPECT_EQ(attribute(1, 9), 0x09);
  EXPECT_EQ(attribute(1, 10), 0x07);
  EXPECT_EQ(row(2), blanks(18) + "ab");

  screen.scroll(0x07);
  EXPECT_EQ(row(1), blanks(18) + "ab");
  EXPECT_EQ(row(4), "last" + blanks(kCols - 4));
  EXPECT_EQ(row(5), blanks(kCols));
  EXPECT_EQ(row(6), "bottom" + blanks(kCols - 6));

  screen.place_cursor(3, kCols + 1);  // a full row: the cursor stays in its last cell
  EXPECT_EQ(cursor().X, kLeft + kCols - 1);
  EXPECT_EQ(cursor().Y, kTop + 2);
  EXPECT_FALSE(cursor_visible());
  EXPECT_EQ(screen.flush(), std::nullopt);

  screen.hand_back();
  EXPECT_TRUE(cursor_visible());
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(buffer_, &info));
  EXPECT_EQ(info.wAttributes, kBefore);
}

// A refused console call gives the screen up: the next flush reports a device error, once,
// and nothing more is drawn or reported after it.
TEST_F(WindowsConsole, RefusedCallIsReportedOnceByTheNextFlush) {
  HANDLE out = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), buffer_, GetCurrentProcess(), &out, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  host::Screen& screen = host::win32::start_screen(streams_to(out));
  screen.clear(0x07);
  EXPECT_EQ(screen.flush(), std::nullopt);
  CloseHandle(out);  // every call on it is refused from now on
  screen.write(1, 1, "Done!", 0x07);
  screen.scroll(0x07);
  screen.place_cursor(2, 1);
  EXPECT_EQ(screen.flush(), FailureKind::kDeviceIo);
  EXPECT_EQ(screen.flush(), std::nullopt);
  screen.write(1, 1, "Done!", 0x07);
  EXPECT_EQ(screen.flush(), std::nullopt);
  screen.hand_back();
  EXPECT_EQ(row(1), blanks(kCols));
}

// A console made smaller while the run waits is no failure: each operation draws the cells
// that are still there, and the cursor goes to the nearest one.
TEST_F(WindowsConsole, ConsoleMadeSmallerIsNoFailure) {
  host::Screen& screen = host::win32::start_screen(streams_to(buffer_));
  screen.clear(0x07);
  screen.write(1, 1, "before", 0x07);
  const SMALL_RECT small{0, 0, kLeft + 9, kTop + 1};  // the window's first 8 columns, 2 rows
  ASSERT_TRUE(SetConsoleWindowInfo(buffer_, TRUE, &small));
  ASSERT_TRUE(SetConsoleScreenBufferSize(buffer_, COORD{kLeft + 10, kTop + 2}));
  screen.write(2, 1, "0123456789", 0x07);  // cut at the buffer's edge
  screen.write(4, 1, "gone", 0x07);        // past the buffer's last row
  screen.scroll(0x07);
  screen.place_cursor(5, 12);
  EXPECT_EQ(cursor().X, kLeft + 9);
  EXPECT_EQ(cursor().Y, kTop + 1);
  screen.clear(0x07);
  screen.write(1, 1, "after", 0x07);
  EXPECT_EQ(screen.flush(), std::nullopt);
  EXPECT_EQ(row(1).substr(0, 10), "after     ");
  screen.hand_back();
}

// The run writes with processed output and wrapping at the window's edge, whatever mode it
// finds, and hands the mode it found back at the end.
TEST_F(WindowsConsole, SetsTheOutputModeItWritesWithAndHandsTheOldOneBack) {
  for (const DWORD found : {0ul, 1ul, 2ul, 3ul}) {
    ASSERT_TRUE(SetConsoleMode(buffer_, found));
    host::Screen& screen = host::win32::start_screen(streams_to(buffer_));
    DWORD mode = 99;
    ASSERT_TRUE(GetConsoleMode(buffer_, &mode));
    EXPECT_EQ(mode, static_cast<DWORD>(ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT))
        << "found " << found;
    screen.hand_back();
    ASSERT_TRUE(GetConsoleMode(buffer_, &mode));
    EXPECT_EQ(mode, found);
  }
}

// Standard input may be the screen buffer itself (CONOUT$ as standard input): its mode is
// then read after the run changed the output mode, and the hand-back, like a crash's restore,
// still gives back the mode found at the start.
TEST_F(WindowsConsole, ScreenBufferAsStandardInputGetsTheModeFoundBack) {
  const host::Streams streams{host::win32::seam(buffer_), host::win32::seam(buffer_), true, true};
  for (const bool crash : {false, true}) {
    for (const DWORD found : {7ul, 3ul, 1ul}) {
      ASSERT_TRUE(SetConsoleMode(buffer_, found));
      host::Screen& screen = host::win32::start_screen(streams);
      DWORD mode = 99;
      if (crash) {
        host::win32::console_emergency_restore();
        ASSERT_TRUE(GetConsoleMode(buffer_, &mode));
        EXPECT_EQ(mode, found) << "a crash's restore, found " << found;
      }
      screen.hand_back();
      ASSERT_TRUE(GetConsoleMode(buffer_, &mode));
      EXPECT_EQ(mode, found) << "the hand-back, found " << found;
    }
  }
}

KEY_EVENT_RECORD key(bool down, WORD repeat, WORD vk, wchar_t ch, DWORD modifiers = 0) {
  KEY_EVENT_RECORD k{};
  k.bKeyDown = down ? TRUE : FALSE;
  k.wRepeatCount = repeat;
  k.wVirtualKeyCode = vk;
  k.uChar.UnicodeChar = ch;
  k.dwControlKeyState = modifiers;
  return k;
}

void type_into(HANDLE in, std::initializer_list<INPUT_RECORD> records) {
  DWORD wrote = 0;
  ASSERT_TRUE(WriteConsoleInputW(in, records.begin(), static_cast<DWORD>(records.size()), &wrote));
  ASSERT_EQ(wrote, records.size());
}

INPUT_RECORD as_record(const KEY_EVENT_RECORD& k) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent = k;
  return r;
}

INPUT_RECORD focus_record() {
  INPUT_RECORD r{};
  r.EventType = FOCUS_EVENT;
  r.Event.FocusEvent.bSetFocus = TRUE;
  return r;
}

// Each key-down gives its keystrokes, its repeat count of them; key-ups and other events give
// none. Discarding drops what waits in the console and what is left of a repeated key.
TEST_F(WindowsConsole, KeyEventsGiveKeystrokes) {
  const HANDLE in =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  FlushConsoleInputBuffer(in);
  host::Keyboard& keyboard = host::win32::start_keyboard(host::win32::seam(in));

  type_into(
      in, {as_record(key(true, 2, 'Y', L'y')), as_record(key(false, 1, 'Y', L'y')), focus_record(),
           as_record(key(true, 1, VK_F1, 0)), as_record(key(true, 1, 'N', L'N', SHIFT_PRESSED))});
  EXPECT_EQ(keyboard.read_key().byte, 'y');
  EXPECT_EQ(keyboard.read_key().byte, 'y');
  EXPECT_EQ(keyboard.read_key().byte, 0x00);
  EXPECT_EQ(keyboard.read_key().byte, 'N');

  type_into(in, {as_record(key(true, 3, 'Y', L'y')), as_record(key(true, 1, 'Y', L'y'))});
  EXPECT_EQ(keyboard.read_key().byte, 'y');
  keyboard.discard_waiting();
  DWORD waiting = 1;
  ASSERT_TRUE(GetNumberOfConsoleInputEvents(in, &waiting));
  EXPECT_EQ(waiting, 0u);
  type_into(in, {as_record(key(true, 1, 'N', L'n'))});
  EXPECT_EQ(keyboard.read_key().byte, 'n');  // not the rest of the repeated y

  // Shift, Ctrl, Alt and Caps Lock alone, down and up, are no keystroke: the next key is F1.
  type_into(in, {as_record(key(true, 1, VK_SHIFT, 0, SHIFT_PRESSED)),
                 as_record(key(false, 1, VK_SHIFT, 0)),
                 as_record(key(true, 1, VK_CONTROL, 0, LEFT_CTRL_PRESSED)),
                 as_record(key(true, 1, VK_MENU, 0, LEFT_ALT_PRESSED | LEFT_CTRL_PRESSED)),
                 as_record(key(false, 1, VK_MENU, 0)), as_record(key(false, 1, VK_CONTROL, 0)),
                 as_record(key(true, 1, VK_CAPITAL, 0, CAPSLOCK_ON)),
                 as_record(key(true, 1, VK_F1, 0, CAPSLOCK_ON)),
                 as_record(key(true, 1, 'Y', L'Y', CAPSLOCK_ON))});
  EXPECT_EQ(keyboard.read_key().byte, 0x00);
  EXPECT_EQ(keyboard.read_key().byte, 'Y');
  CloseHandle(in);
}

}  // namespace
