// The screen on the Windows console: the console screen buffer behind standard output (or
// CONOUT$ when it is redirected), its window as the text screen. Cells are filled and
// scrolled with the console's own calls, which are the BIOS video services' counterparts, so
// nothing is buffered and a window of any size costs the same memory.
#include "host/win32/screen.hpp"

#include <windows.h>

#include <optional>
#include <string>

#include "core/failure.hpp"
#include "host/win32/io.hpp"

namespace host {
namespace {

// Line input, echo and Ctrl-C processing off. Virtual-terminal input is off too, in case an
// earlier program left it on: keys would then come as character strings (Alt-y as ESC and a
// plain y) instead of key events. The headers for Windows 7 do not name that flag.
constexpr DWORD kVirtualTerminalInput = 0x0200;
constexpr DWORD kSingleKeyOff =
    ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT | kVirtualTerminalInput;

// The output mode that the run writes its plain bytes (the last-resort report) with: CR and
// LF act as line ends, and a line longer than the window goes on in the next row. Another
// program may have left either off, and the report would then run together or overwrite
// itself. The hand-back restores the mode found at start-up.
constexpr DWORD kRunOutputMode = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;

HANDLE g_screen = INVALID_HANDLE_VALUE;  // the console screen buffer, or none
bool g_screen_owned = false;             // g_screen is CONOUT$, opened here
bool g_screen_dead = false;              // a call failed; nothing more is drawn
HANDLE g_input = INVALID_HANDLE_VALUE;   // the console input whose mode was changed
DWORD g_saved_input_mode = 0;
DWORD g_saved_output_mode = 0;
bool g_output_mode_saved = false;
WORD g_saved_attributes = 0;
CONSOLE_CURSOR_INFO g_saved_cursor{};
bool g_cursor_saved = false;
SHORT g_left = 0;  // the window's top left cell in the buffer
SHORT g_top = 0;
ScreenSize g_size = kDefaultScreenSize;
bool g_started = false;
// A refused console call gives the screen up: nothing more is drawn, and the next flush
// reports it, once, as a device error.
std::optional<FailureKind> g_failure;

COORD cell(int row, int col) {
  return COORD{static_cast<SHORT>(g_left + col - 1), static_cast<SHORT>(g_top + row - 1)};
}

bool screen_present() {
  return g_screen != INVALID_HANDLE_VALUE && !g_screen_dead;
}

void refused() {
  g_screen_dead = true;
  g_failure = FailureKind::kDeviceIo;
}

// Whether the call went through; a refused one gives the screen up.
bool check(BOOL ok) {
  if (!ok) refused();
  return ok != 0;
}

// The cursor info is saved at the first screen operation, and the cursor hidden until the
// hand-back.
bool hide_cursor() {
  if (g_cursor_saved) return true;
  if (!check(GetConsoleCursorInfo(g_screen, &g_saved_cursor))) return false;
  g_cursor_saved = true;
  CONSOLE_CURSOR_INFO hidden = g_saved_cursor;
  hidden.bVisible = FALSE;
  return check(SetConsoleCursorInfo(g_screen, &hidden));
}

// The screen buffer's size now: the operator may make the console smaller at any time, and
// a cell past its edge is then no longer there. Each operation draws only the cells that it
// finds, so a smaller console is never a failure.
COORD buffer_size() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!check(GetConsoleScreenBufferInfo(g_screen, &info))) return COORD{0, 0};
  return info.dwSize;
}

// How many of n cells from row and col on are in the buffer.
int cells_there(COORD size, int row, int col, int n) {
  const COORD at = cell(row, col);
  if (at.Y >= size.Y || at.X >= size.X) return 0;
  return n < size.X - at.X ? n : size.X - at.X;
}

bool fill_row(int row, std::uint8_t attribute) {
  DWORD done = 0;
  const int n = cells_there(buffer_size(), row, 1, g_size.cols);
  if (g_screen_dead) return false;
  if (n == 0) return true;
  const auto cols = static_cast<DWORD>(n);
  return check(FillConsoleOutputCharacterW(g_screen, L' ', cols, cell(row, 1), &done)) &&
         check(FillConsoleOutputAttribute(g_screen, attribute, cols, cell(row, 1), &done));
}

// Redirected output leaves the console itself as the screen: CONOUT$ is opened for it, and
// so it is for a console output that cannot be read (cmd's >CON), as the cells' calls read.
void screen_start(const Streams& streams) {
  if (g_started) return;
  CONSOLE_SCREEN_BUFFER_INFO out_info{};
  if (streams.out_is_console && GetConsoleScreenBufferInfo(win32::native(streams.out), &out_info)) {
    g_screen = win32::native(streams.out);
  } else {
    g_screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    g_screen_owned = g_screen != INVALID_HANDLE_VALUE;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (g_screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(g_screen, &info)) {
    g_left = info.srWindow.Left;
    g_top = info.srWindow.Top;
    g_size = ScreenSize{info.srWindow.Bottom - info.srWindow.Top + 1,
                        info.srWindow.Right - info.srWindow.Left + 1};
    g_saved_attributes = info.wAttributes;
    g_output_mode_saved = GetConsoleMode(g_screen, &g_saved_output_mode) != 0;
    if (g_output_mode_saved) SetConsoleMode(g_screen, kRunOutputMode);
  } else {
    if (g_screen_owned) CloseHandle(g_screen);
    g_screen = INVALID_HANDLE_VALUE;
    g_screen_owned = false;
    g_size = kDefaultScreenSize;
  }
  g_size = usable_size(g_size);
  // Single keys without echo; Ctrl-C is then a key, not a break. Keys typed ahead stay.
  const HANDLE in = win32::native(streams.in);
  if (streams.in_is_console && GetConsoleMode(in, &g_saved_input_mode)) {
    g_input = in;
    SetConsoleMode(in, g_saved_input_mode & ~kSingleKeyOff);
  }
  g_screen_dead = false;
  g_failure.reset();
  g_cursor_saved = false;
  g_started = true;
}

void screen_clear(std::uint8_t attribute) {
  if (!screen_present() || !hide_cursor()) return;
  // Text that reaches the console by other ways (the last-resort report) is in the text
  // attribute as well; the hand-back restores the one in effect before the run.
  if (!check(SetConsoleTextAttribute(g_screen, attribute))) return;
  for (int row = 1; row <= g_size.rows; ++row) {
    if (!fill_row(row, attribute)) return;
  }
  check(SetConsoleCursorPosition(g_screen, cell(1, 1)));
}

void screen_write(int row, int col, std::string_view text, std::uint8_t attribute) {
  if (!screen_present() || text.empty() || !hide_cursor()) return;
  // The tool's texts are bytes 0x20 to 0x7E, each one cell.
  const std::wstring cells(text.begin(), text.end());
  DWORD done = 0;
  const int there = cells_there(buffer_size(), row, col, static_cast<int>(cells.size()));
  if (there == 0) return;
  const auto n = static_cast<DWORD>(there);
  if (!check(WriteConsoleOutputCharacterW(g_screen, cells.data(), n, cell(row, col), &done))) {
    return;
  }
  check(FillConsoleOutputAttribute(g_screen, attribute, n, cell(row, col), &done));
}

void screen_scroll(std::uint8_t attribute) {
  if (!screen_present()) return;
  const int last = g_size.rows - 1;  // the text area's last row
  if (last < 2) {
    fill_row(1, attribute);
    return;
  }
  const COORD size = buffer_size();
  if (g_screen_dead || cells_there(size, 2, 1, g_size.cols) == 0) {
    fill_row(1, attribute);
    return;
  }
  // The text area as far as the buffer still holds it.
  const int right = g_left + g_size.cols - 1 < size.X - 1 ? g_left + g_size.cols - 1 : size.X - 1;
  const int bottom = g_top + last - 1 < size.Y - 1 ? g_top + last - 1 : size.Y - 1;
  const SMALL_RECT from{g_left, static_cast<SHORT>(g_top + 1), static_cast<SHORT>(right),
                        static_cast<SHORT>(bottom)};
  const SMALL_RECT clip{g_left, g_top, from.Right, from.Bottom};
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = attribute;
  check(ScrollConsoleScreenBufferW(g_screen, &from, &clip, cell(1, 1), &blank));
}

void screen_place_cursor(int row, int col) {
  if (!screen_present()) return;
  // A full row leaves the cursor past its last column, where the console cannot put it.
  if (col > g_size.cols) col = g_size.cols;
  // In a console made smaller, the cell nearest to it that is still there.
  const COORD size = buffer_size();
  if (g_screen_dead || size.X == 0 || size.Y == 0) return;
  COORD at = cell(row, col);
  if (at.X >= size.X) at.X = static_cast<SHORT>(size.X - 1);
  if (at.Y >= size.Y) at.Y = static_cast<SHORT>(size.Y - 1);
  check(SetConsoleCursorPosition(g_screen, at));
}

// Nothing is queued: every call went to the console at once. What is left is a refusal.
std::optional<FailureKind> screen_flush() {
  const std::optional<FailureKind> failure = g_failure;
  g_failure.reset();
  return failure;
}

// The modes go back in the reverse order of their change: standard input may be the screen
// buffer itself (CONOUT$ as standard input), and its mode was then read after the output
// mode was changed.
void hand_back_modes() {
  if (g_input != INVALID_HANDLE_VALUE) SetConsoleMode(g_input, g_saved_input_mode);
  if (g_screen != INVALID_HANDLE_VALUE && g_output_mode_saved) {
    SetConsoleMode(g_screen, g_saved_output_mode);
  }
}

void screen_hand_back() {
  if (!g_started) return;
  g_started = false;
  // Nothing is left to report a failure to at this point.
  if (g_screen != INVALID_HANDLE_VALUE) {
    if (g_cursor_saved) SetConsoleCursorInfo(g_screen, &g_saved_cursor);
    SetConsoleTextAttribute(g_screen, g_saved_attributes);
  }
  hand_back_modes();
  if (g_screen_owned) CloseHandle(g_screen);
  g_screen = INVALID_HANDLE_VALUE;
  g_input = INVALID_HANDLE_VALUE;
  g_screen_owned = false;
  g_cursor_saved = false;
  g_failure.reset();
}

class Win32Screen final : public Screen {
 public:
  ScreenSize size() const override { return g_size; }
  void clear(std::uint8_t attribute) override { screen_clear(attribute); }
  void write(int row, int col, std::string_view text, std::uint8_t attribute) override {
    screen_write(row, col, text, attribute);
  }
  void scroll(std::uint8_t attribute) override { screen_scroll(attribute); }
  void place_cursor(int row, int col) override { screen_place_cursor(row, col); }
  // Nothing takes the console's cells from the tool while it runs.
  bool cells_lost() override { return false; }
  std::optional<FailureKind> flush() override { return screen_flush(); }
  void hand_back() override { screen_hand_back(); }
};

}  // namespace

Screen& win32::start_screen(const Streams& streams) {
  static Win32Screen screen;
  screen_start(streams);
  return screen;
}

namespace win32 {

// For a crash: the cursor, the output mode and the keyboard's mode back, with no failure to
// report.
void console_emergency_restore() {
  if (!g_started) return;
  if (g_screen != INVALID_HANDLE_VALUE && g_cursor_saved) {
    SetConsoleCursorInfo(g_screen, &g_saved_cursor);
    SetConsoleTextAttribute(g_screen, g_saved_attributes);
  }
  hand_back_modes();
}

}  // namespace win32
}  // namespace host
