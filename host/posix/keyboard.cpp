// The keyboard on a VT terminal. Bytes are read one at a time, so whatever follows the
// accepted key stays in the terminal's queue for the shell; a lone ESC becomes the Esc key
// after a quiet time of poll().
#include <poll.h>
#include <termios.h>

#include <cerrno>

#include "host/core_entry.hpp"
#include "host/posix/io.hpp"
#include "host/posix/key_decoder.hpp"
#include "host/keyboard.hpp"

namespace host {
namespace {

class VtKeyboard final : public Keyboard {
 public:
  VtKeyboard(System& sys, Handle in) : bytes_(sys, in), fd_(static_cast<int>(in)) {}

  std::optional<std::uint8_t> read_key() override {
    for (;;) {
      if (next_ready_ < ready_.count) return ready_.key[next_ready_++].byte;
      ready_ = Keys{};
      next_ready_ = 0;
      if (decoder_.pending()) {
        struct pollfd p {
          fd_, POLLIN, 0
        };
        const int r = poll(&p, 1, KeyDecoder::kEscQuietMs);
        if (r < 0) {
          if (errno != EINTR) return std::nullopt;
          if (posix::request_cuts_calls()) end_on_request();
          continue;
        }
        if (r == 0) {
          ready_ = decoder_.quiet(KeyDecoder::kEscQuietMs);
          continue;
        }
      }
      const std::optional<std::uint8_t> b = bytes_.read_key();
      if (!b) return std::nullopt;  // the terminal went away
      ready_ = decoder_.feed(*b);
    }
  }

  void discard_waiting() override {
    tcflush(fd_, TCIFLUSH);
    decoder_ = KeyDecoder{};
    ready_ = Keys{};
    next_ready_ = 0;
  }

 private:
  ByteKeyboard bytes_;
  int fd_;
  KeyDecoder decoder_;
  Keys ready_;
  std::size_t next_ready_ = 0;
};

}  // namespace

Keyboard& start_keyboard(System& sys, bool console, Handle in) {
  if (console) {
    static VtKeyboard keyboard(sys, in);
    return keyboard;
  }
  static ByteKeyboard keyboard(sys, in);
  return keyboard;
}

}  // namespace host
