// Keyboard. Bytes are read one at a time, so whatever follows the accepted key stays in the
// terminal's queue for the shell; a lone ESC becomes the Esc key after a quiet time of poll().
#include "host/keyboard.hpp"

#include <poll.h>
#include <termios.h>

#include <cerrno>

#include "host/signals.hpp"
#include "host/system.hpp"

namespace host {

Keyboard::Keyboard(bool console, int fd) : console_(console), fd_(fd) {}

std::optional<std::uint8_t> Keyboard::read_byte() const {
  std::uint8_t b = 0;
  // An error counts as the end of input; it is never taken as a key.
  if (read_some(real_system(), fd_, &b, 1) != 1) return std::nullopt;
  return b;
}

std::optional<std::uint8_t> Keyboard::read_console_key() {
  for (;;) {
    if (next_ready_ < ready_.count) return ready_.key[next_ready_++].byte;
    ready_ = Keys{};
    next_ready_ = 0;
    if (decoder_.pending()) {
      struct pollfd p {fd_, POLLIN, 0};
      const int r = poll(&p, 1, KeyDecoder::kEscQuietMs);
      if (r < 0) {
        if (errno != EINTR) return std::nullopt;
        check_termination();
        continue;
      }
      if (r == 0) {
        ready_ = decoder_.quiet(KeyDecoder::kEscQuietMs);
        continue;
      }
    }
    const std::optional<std::uint8_t> b = read_byte();
    if (!b) return std::nullopt;  // the terminal went away
    ready_ = decoder_.feed(*b);
  }
}

std::optional<std::uint8_t> Keyboard::read_key() {
  return console_ ? read_console_key() : read_byte();
}

void Keyboard::discard_waiting() {
  if (!console_) return;
  tcflush(fd_, TCIFLUSH);
  decoder_ = KeyDecoder{};
  ready_ = Keys{};
  next_ready_ = 0;
}

}  // namespace host
