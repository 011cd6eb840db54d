// The keyboard on the Windows console: key events from ReadConsoleInputW, each key-down judged
// by the key-event decoder. The wait checks for a request to end between short waits, since a
// close of the console arrives on a thread of its own.
#include <windows.h>

#include "host/key_events-win32.hpp"
#include "host/keyboard.hpp"
#include "host/signals.hpp"
#include "host/io-win32.hpp"

namespace host {
namespace {

constexpr DWORD kWaitSliceMs = 100;

}  // namespace

struct Keyboard::Console {
  std::uint16_t left = 0;  // keystrokes of the last key event not handed out yet
  std::uint8_t byte = 0;
};

Keyboard::Keyboard(System& sys, bool console, Handle in)
    : sys_(sys), in_(in), console_(console ? std::make_unique<Console>() : nullptr) {}

Keyboard::~Keyboard() = default;

std::optional<std::uint8_t> Keyboard::read_key() {
  if (!console_) return read_byte();
  Console& c = *console_;
  const HANDLE in = win32::native(in_);
  for (;;) {
    if (c.left > 0) {
      --c.left;
      return c.byte;
    }
    check_termination();
    // A request that the ending holds (a close during the last key wait) ends the wait too.
    if (pending_termination() != 0) return std::nullopt;
    const DWORD waited = WaitForSingleObject(in, kWaitSliceMs);
    if (waited == WAIT_TIMEOUT) continue;
    if (waited != WAIT_OBJECT_0) return std::nullopt;  // the console went away
    INPUT_RECORD record{};
    DWORD n = 0;
    if (!ReadConsoleInputW(in, &record, 1, &n)) return std::nullopt;
    if (n != 1 || record.EventType != KEY_EVENT) continue;
    const KeyEventKeystrokes keys = keystrokes_of(record.Event.KeyEvent);
    c.left = keys.count;
    c.byte = keys.byte;
  }
}

void Keyboard::discard_waiting() {
  if (!console_) return;
  FlushConsoleInputBuffer(win32::native(in_));
  *console_ = Console{};
}

}  // namespace host
