// The keyboard on DOS: keystrokes from the BIOS (INT 16h), with the enhanced functions when
// the BIOS reports an enhanced keyboard, type-ahead kept; keys without a character give 00h.
// The key wait after a last-resort report flushes and reads through DOS (AX=0C07h).
#include "host/dos/keyboard.hpp"

#include <stdint.h>

#include "host/dos/bios_keyboard.hpp"
#include "host/dos/dos_services.hpp"

namespace host {
namespace {

constexpr uint8_t kEnhancedPrefix = 0xE0;  // the enhanced functions' grey keys

class BiosKeyboard final : public Keyboard {
 public:
  KeyRead read_key() override { return {key(), std::nullopt}; }

  // The next read flushes the keys that wait, as DOS's AX=0C07h does, and reads the one after.
  void discard_waiting() override { flush_first_ = true; }

  void start() { enhanced_ = bios::enhanced_keyboard(); }

 private:
  uint8_t key() {
    if (flush_first_) {
      flush_first_ = false;
      const uint8_t byte = dos::flush_and_read_key();
      // A key without a character comes as 00h and its scan code: both belong to the one key.
      if (byte == 0) (void)dos::read_key_no_echo();
      return byte;
    }
    const uint16_t key = bios::read_key(enhanced_);
    const uint8_t character = static_cast<uint8_t>(key);
    const uint8_t scan = static_cast<uint8_t>(key >> 8);
    // Function, cursor and Alt keys have no character (00h, or E0h with a scan code); the
    // character E0h typed on the keypad has scan code 0.
    if (character == 0 || (character == kEnhancedPrefix && scan != 0)) return 0;
    return character;
  }

  bool enhanced_ = false;
  bool flush_first_ = false;
};

constinit BiosKeyboard g_console;

}  // namespace

}  // namespace host

host::Keyboard& dos::start_keyboard() {
  host::g_console.start();
  return host::g_console;
}
