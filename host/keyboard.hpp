// Reading one key: keystrokes from the console, or single bytes from redirected input.
#pragma once

#include <cstdint>
#include <optional>

#include "host/system.hpp"

namespace host {

class Keyboard {
 public:
  // The next keystroke's byte (0x00 for keys without a character), or nothing at the end of
  // input. The console reports no end unless it has gone away.
  virtual std::optional<std::uint8_t> read_key() = 0;
  // Throws away every key that waits in the console's input.
  virtual void discard_waiting() = 0;

 protected:
  ~Keyboard() = default;
};

// Redirected input, alike on every host: each byte of in, read one at a time through sys, is
// a key, so nothing after the answer is consumed.
class ByteKeyboard final : public Keyboard {
 public:
  ByteKeyboard(System& sys, Handle in) : sys_(sys), in_(in) {}
  std::optional<std::uint8_t> read_key() override;
  void discard_waiting() override {}

 private:
  System& sys_;
  Handle in_;
};

// The host's keyboard for the run: the console's keystrokes when standard input is the
// console, else ByteKeyboard.
Keyboard& start_keyboard(System& sys, bool console, Handle in);

}  // namespace host
