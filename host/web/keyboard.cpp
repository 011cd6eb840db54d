// The keyboard on the page: the script queues one byte for each keystroke that the tool's
// rules count (a modifier alone and pasted text are none), and the key wait suspends the
// module until one comes. The page never ends its input.
#include "host/web/keyboard.hpp"

#include "host/web/io.hpp"

namespace web {
namespace {

class WebKeyboard final : public host::Keyboard {
 public:
  host::KeyRead read_key() override {
    return {static_cast<std::uint8_t>(web_key_wait()), std::nullopt};
  }
  void discard_waiting() override { web_key_discard(); }
};

}  // namespace

host::Keyboard& keyboard() {
  static WebKeyboard keyboard;
  return keyboard;
}

}  // namespace web
