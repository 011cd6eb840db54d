// Which console key events are keystrokes, and the byte that each gives. Pure: the console
// has already decoded the keys, so one KEY_EVENT_RECORD in, keystrokes out, and tables of
// records can test it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace host {

// The keystrokes of one key event: count of them, all giving the same byte.
struct KeyEventKeystrokes {
  std::uint16_t count;  // 0 when the event is no keystroke
  std::uint8_t byte;    // the ASCII character typed, or 0x00 for a key without one
  friend bool operator==(KeyEventKeystrokes, KeyEventKeystrokes) = default;
};

// Only a key going down is a keystroke, wRepeatCount times (at least once); Shift, Ctrl, Alt,
// Caps Lock, Num Lock or Scroll Lock alone is none, so it ends no key wait. A keystroke gives
// 0x00, which never answers, when it has no character (function, cursor and editing keys, the
// Windows keys), when Alt is held without Ctrl (Alt with any key), and when
// its character lies outside ASCII: with no code page to pick a byte, no such character can
// answer. AltGr arrives as Ctrl with Alt and gives its character.
KeyEventKeystrokes keystrokes_of(const KEY_EVENT_RECORD& event);

}  // namespace host
