// The keyboard's byte reading, alike on every host: redirected input, and the bytes of a
// terminal that the host's key decoder turns into keystrokes, both come through the seam.
#include "host/keyboard.hpp"

namespace host {

// One byte. Zero bytes (the end of the data, a writer gone) or a failed read counts as the
// end of input; it is never taken as a key.
std::optional<std::uint8_t> Keyboard::read_byte() {
  std::uint8_t b = 0;
  const Moved got = sys_.read(in_, &b, 1);
  if (got.failure || got.bytes != 1) return std::nullopt;
  return b;
}

}  // namespace host
