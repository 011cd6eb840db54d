// HOLD.COM FUNCTION COUNT: stays resident with a hook on INT 21h that holds the COUNT-th call of
// FUNCTION (AH, hexadecimal; COUNT hexadecimal, from 1) by TIERSYNC.COM on a handle of 5 or more
// (any call of a character function, below 0Dh) until a key comes, after a mark on QEMU's debug
// port, so that a test on a real DOS kernel can take a disk out of its drive at that exact call
// (freedos.sh). Exit code 2 for bad arguments.
#include "host/dos/dos_services.hpp"
#include "host/dos/far_memory.hpp"
#include "tests/host/dos/programs/resident.hpp"
#include "tests/host/dos/programs/words.hpp"

// Read by hold_hook.S.
extern "C" {
dos::FarPtr hold_previous;
uint8_t hold_function;
uint16_t hold_left;
void hold_hook();
}

int main(int, char**) {
  dostest::Words words;
  uint32_t function, count;
  if (!dostest::parse_hex(words[0], function) || function > 0xFF ||
      !dostest::parse_hex(words[1], count) || count == 0 || count > 0xFFFF) {
    dos::terminate(2);
  }
  hold_function = static_cast<uint8_t>(function);
  hold_left = static_cast<uint16_t>(count);
  hold_previous = dos::interrupt_vector(0x21);
  dos::set_interrupt_vector(
      0x21, {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&hold_hook)), dos::own_segment()});
  dostest::keep_resident();
}
