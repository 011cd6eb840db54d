// The key-event decoder of the Windows console.
#include "host/win32/key_decoder.hpp"

namespace host {
namespace {

constexpr DWORD kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr std::uint8_t kNoChar = 0x00;

// Alt without Ctrl makes a menu or shortcut key; Ctrl with Alt is AltGr.
bool is_alt_shortcut(DWORD modifiers) {
  return (modifiers & kAlt) != 0 && (modifiers & kCtrl) == 0;
}

// Shift, Ctrl, Alt and the lock keys change the keys that follow; on their own they put
// nothing into the keyboard's buffer, as on the PC, so they are no keystroke.
bool is_modifier(WORD vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

std::uint8_t byte_of(const KEY_EVENT_RECORD& event) {
  if (is_alt_shortcut(event.dwControlKeyState)) return kNoChar;
  const auto ch = static_cast<char16_t>(event.uChar.UnicodeChar);
  return ch < 0x80 ? static_cast<std::uint8_t>(ch) : kNoChar;
}

}  // namespace

KeyEventKeystrokes keystrokes_of(const KEY_EVENT_RECORD& event) {
  if (!event.bKeyDown || is_modifier(event.wVirtualKeyCode)) return {0, kNoChar};
  // A key-down of count 0 is written by some programs that feed the console; it was still typed.
  const std::uint16_t count = event.wRepeatCount == 0 ? 1 : event.wRepeatCount;
  return {count, byte_of(event)};
}

}  // namespace host
