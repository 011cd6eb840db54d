// The keyboard on a VT terminal. Bytes are read one at a time, so whatever follows the
// accepted key stays in the terminal's queue for the shell; a lone ESC becomes the Esc key
// after a quiet time of poll().
#include "host/posix/keyboard.hpp"

#include <poll.h>
#include <termios.h>

#include <cerrno>

#include "host/common/byte_keyboard.hpp"
#include "host/common/requests.hpp"
#include "host/posix/key_decoder.hpp"

namespace host {
namespace {

class VtKeyboard final : public Keyboard {
 public:
  VtKeyboard(System& sys, Handle in) : bytes_(sys, in), fd_(static_cast<int>(in)) {}

  KeyRead read_key() override {
    for (;;) {
      if (next_ready_ < ready_.count) return {ready_.key[next_ready_++].byte, std::nullopt};
      ready_ = Keys{};
      next_ready_ = 0;
      if (decoder_.pending()) {
        struct pollfd p {
          fd_, POLLIN, 0
        };
        const int r = poll(&p, 1, KeyDecoder::kEscQuietMs);
        if (r < 0) {
          if (errno != EINTR) return {};
          if (requests().cut_calls()) return {std::nullopt, FailureKind::kEndRequested};
          continue;
        }
        if (r == 0) {
          ready_ = decoder_.quiet(KeyDecoder::kEscQuietMs);
          continue;
        }
      }
      const KeyRead b = bytes_.read_key();
      if (!b.byte) return b;  // the terminal went away, or a request to end cut the wait short
      ready_ = decoder_.feed(*b.byte);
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

Keyboard& posix::start_keyboard(System& sys, Handle in) {
  static VtKeyboard keyboard(sys, in);
  return keyboard;
}

}  // namespace host
