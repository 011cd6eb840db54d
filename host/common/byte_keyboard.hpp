// Redirected input as the keyboard, alike on every host: each byte of standard input, read
// one at a time, is a key, so nothing after the answer is consumed.
#pragma once

#include "host/seam/keyboard.hpp"
#include "host/seam/system.hpp"

namespace host {

class ByteKeyboard final : public Keyboard {
 public:
  ByteKeyboard(System& sys, Handle in) : sys_(sys), in_(in) {}
  KeyRead read_key() override;
  void discard_waiting() override {}

 private:
  System& sys_;
  Handle in_;
};

// The one keyboard of a run whose standard input is not the console, made at the first call.
Keyboard& byte_keyboard(System& sys, Handle in);

}  // namespace host
