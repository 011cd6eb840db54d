// Fuzzes the key decoder with bytes and quiet times. Pairs of input bytes: an even first byte
// feeds the second; an odd one reports that many milliseconds of quiet.
#include <cstdint>
#include <cstdlib>

#include "host/posix/key_decoder.hpp"

namespace {

bool is_letter(std::uint8_t b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::KeyDecoder d;
  // The key under way began with ESC. A key that is still pending after a byte began with
  // that byte if a key was just given out or none was pending; else it began before.
  bool in_escape = false;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const std::uint8_t b = data[i + 1];
    if (data[i] & 1) {
      const bool was_lone_esc = in_escape;
      const host::Keys keys = d.quiet(b);
      if (!d.pending()) in_escape = false;
      // Quiet time can only complete what began; only a lone ESC gives a byte.
      for (std::size_t k = 0; k < keys.count; ++k) {
        if (keys.key[k].byte != 0 && !(was_lone_esc && keys.key[k].byte == 0x1B)) std::abort();
      }
      continue;
    }
    const bool pending = d.pending();
    const bool escape = in_escape;
    const host::Keys keys = d.feed(b);
    if (!d.pending()) {
      in_escape = false;
    } else if (!pending || keys.count > 0) {
      in_escape = b == 0x1B;
    }
    if (keys.count > 2) std::abort();
    // A byte typed with nothing pending is a key of its own, unless it starts a longer one.
    if (!pending && b < 0x80 && b != 0x1B && (keys.count != 1 || keys.key[0].byte != b)) {
      std::abort();
    }
    // No letter ever comes out of a key that began with ESC.
    for (std::size_t k = 0; k < keys.count; ++k) {
      if (escape && is_letter(keys.key[k].byte)) std::abort();
    }
  }
  return 0;
}
