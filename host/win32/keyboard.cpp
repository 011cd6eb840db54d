// The keyboard on the Windows console: key events from ReadConsoleInputW, each key-down judged
// by the key-event decoder. The wait looks for a request to end between short waits, since a
// close of the console arrives on a thread of its own.
#include "host/win32/keyboard.hpp"

#include <windows.h>

#include "host/common/requests.hpp"
#include "host/win32/io.hpp"
#include "host/win32/key_decoder.hpp"

namespace host {
namespace {

constexpr DWORD kWaitSliceMs = 100;

class ConsoleKeyboard final : public Keyboard {
 public:
  explicit ConsoleKeyboard(Handle in) : in_(win32::native(in)) {}

  KeyRead read_key() override {
    for (;;) {
      if (left_ > 0) {
        --left_;
        return {byte_, std::nullopt};
      }
      if (requests().cut_calls()) return {std::nullopt, FailureKind::kEndRequested};
      // A request that the ending holds (a close during the last key wait) ends the wait too.
      if (requests().pending() != 0) return {};
      const DWORD waited = WaitForSingleObject(in_, kWaitSliceMs);
      if (waited == WAIT_TIMEOUT) continue;
      if (waited != WAIT_OBJECT_0) return {};  // the console went away
      INPUT_RECORD record{};
      DWORD n = 0;
      if (!ReadConsoleInputW(in_, &record, 1, &n)) return {};
      if (n != 1 || record.EventType != KEY_EVENT) continue;
      const KeyEventKeystrokes keys = keystrokes_of(record.Event.KeyEvent);
      left_ = keys.count;
      byte_ = keys.byte;
    }
  }

  void discard_waiting() override {
    FlushConsoleInputBuffer(in_);
    left_ = 0;
    byte_ = 0;
  }

 private:
  HANDLE in_;
  std::uint16_t left_ = 0;  // keystrokes of the last key event not handed out yet
  std::uint8_t byte_ = 0;
};

}  // namespace

Keyboard& win32::start_keyboard(Handle in) {
  static ConsoleKeyboard keyboard(in);
  return keyboard;
}

}  // namespace host
