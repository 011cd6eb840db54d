// Reading one key: keystrokes from the terminal, or single bytes from redirected input.
#pragma once

#include <cstdint>
#include <optional>

#include "host/key_decoder.hpp"

namespace host {

class Keyboard {
 public:
  // console: standard input is the terminal, read through the key decoder.
  Keyboard(bool console, int fd);

  // The next keystroke's byte (0x00 for keys without a character), or nothing at the end of
  // input. The terminal reports no end unless it has gone away.
  std::optional<std::uint8_t> read_key();

  // Throws away every key that waits in the terminal's input.
  void discard_waiting();

 private:
  std::optional<std::uint8_t> read_console_key();
  std::optional<std::uint8_t> read_byte() const;

  bool console_;
  int fd_;
  KeyDecoder decoder_;
  Keys ready_;
  std::size_t next_ready_ = 0;
};

}  // namespace host
