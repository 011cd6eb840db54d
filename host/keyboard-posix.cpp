// The keyboard on a VT terminal. Bytes are read one at a time, so whatever follows the
// accepted key stays in the terminal's queue for the shell; a lone ESC becomes the Esc key
// after a quiet time of poll().
#include <poll.h>
#include <termios.h>

#include <cerrno>

#include "host/key_decoder.hpp"
#include "host/keyboard.hpp"
#include "host/signals.hpp"

namespace host {

struct Keyboard::Console {
  KeyDecoder decoder;
  Keys ready;
  std::size_t next_ready = 0;
};

Keyboard::Keyboard(System& sys, bool console, Handle in)
    : sys_(sys), in_(in), console_(console ? std::make_unique<Console>() : nullptr) {}

Keyboard::~Keyboard() = default;

std::optional<std::uint8_t> Keyboard::read_key() {
  if (!console_) return read_byte();
  Console& c = *console_;
  for (;;) {
    if (c.next_ready < c.ready.count) return c.ready.key[c.next_ready++].byte;
    c.ready = Keys{};
    c.next_ready = 0;
    if (c.decoder.pending()) {
      struct pollfd p {
        static_cast<int>(in_), POLLIN, 0
      };
      const int r = poll(&p, 1, KeyDecoder::kEscQuietMs);
      if (r < 0) {
        if (errno != EINTR) return std::nullopt;
        check_termination();
        continue;
      }
      if (r == 0) {
        c.ready = c.decoder.quiet(KeyDecoder::kEscQuietMs);
        continue;
      }
    }
    const std::optional<std::uint8_t> b = read_byte();
    if (!b) return std::nullopt;  // the terminal went away
    c.ready = c.decoder.feed(*b);
  }
}

void Keyboard::discard_waiting() {
  if (!console_) return;
  tcflush(static_cast<int>(in_), TCIFLUSH);
  *console_ = Console{};
}

}  // namespace host
