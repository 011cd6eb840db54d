// Redirected input's byte reading, alike on every host.
#include "host/common/byte_keyboard.hpp"

namespace host {

// One byte. Zero bytes (the end of the data, a writer gone) or a failed read counts as the
// end of input; it is never taken as a key. A request to end that cut the read short is
// handed on.
KeyRead ByteKeyboard::read_key() {
  std::uint8_t b = 0;
  const Result got = sys_.read(in_, &b, 1);
  if (got.failure == core::FailureKind::kEndRequested) return {std::nullopt, got.failure};
  if (got.failure || got.count != 1) return {};
  return {b, std::nullopt};
}

Keyboard& byte_keyboard(System& sys, Handle in) {
  static ByteKeyboard keyboard(sys, in);
  return keyboard;
}

}  // namespace host
