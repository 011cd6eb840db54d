// Redirected input's byte reading, alike on every host.
#include "host/keyboard.hpp"

#include "host/core_entry.hpp"

namespace host {

// One byte. Zero bytes (the end of the data, a writer gone) or a failed read counts as the
// end of input; it is never taken as a key.
std::optional<std::uint8_t> ByteKeyboard::read_key() {
  std::uint8_t b = 0;
  const Moved got = sys_.read(in_, &b, 1);
  if (got.ended) end_on_request();
  if (got.failure || got.bytes != 1) return std::nullopt;
  return b;
}

}  // namespace host
