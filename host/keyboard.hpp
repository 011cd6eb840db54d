// Reading one key: keystrokes from the console, or single bytes from redirected input.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "host/system.hpp"

namespace host {

class Keyboard {
 public:
  // console: standard input is the console, read as keystrokes; otherwise each byte of in,
  // read one at a time through sys, is a key.
  Keyboard(System& sys, bool console, Handle in);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The next keystroke's byte (0x00 for keys without a character), or nothing at the end of
  // input. The console reports no end unless it has gone away.
  std::optional<std::uint8_t> read_key();

  // Throws away every key that waits in the console's input.
  void discard_waiting();

 private:
  std::optional<std::uint8_t> read_byte();

  // The host's own keystroke reading: its decoder and what it has decoded but not handed out.
  struct Console;

  System& sys_;
  Handle in_;
  std::unique_ptr<Console> console_;
};

}  // namespace host
