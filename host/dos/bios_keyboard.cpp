// The INT 16h wrappers: AH in, AX out, ZF for the key test; each block has the shape of
// host/dos/interrupt.hpp.
#include "host/dos/bios_keyboard.hpp"

#include "host/dos/far_memory.hpp"
#include "host/dos/interrupt.hpp"

namespace bios {
namespace {

constexpr uint16_t kKeyboardFlags3 = 0x96;  // BIOS data area
constexpr uint8_t kEnhancedInstalled = 0x10;

}  // namespace

bool enhanced_keyboard() {
  return (dos::peek8(dos::kBiosData, kKeyboardFlags3) & kEnhancedInstalled) != 0;
}

uint16_t read_key(bool enhanced) {
  uint16_t ax = enhanced ? 0x1000 : 0x0000;
  asm volatile(TIERSYNC_INT(0x16) : "+a"(ax) : : "ebx", "ecx", "edx", "esi", "edi");
  return ax;
}

KeyTest test_key(bool enhanced) {
  uint16_t ax = enhanced ? 0x1100 : 0x0100;
  bool none;
  asm volatile(TIERSYNC_INT(0x16)
               : "+a"(ax), "=@ccz"(none)
               :
               : "ebx", "ecx", "edx", "esi", "edi");
  return {!none, none ? uint16_t{0} : ax};
}

bool store_key(uint8_t scan, uint8_t character) {
  uint16_t ax = 0x0500, cx = static_cast<uint16_t>((scan << 8) | character);
  asm volatile(TIERSYNC_INT(0x16) : "+a"(ax), "+c"(cx) : : "ebx", "edx", "esi", "edi");
  return (ax & 0xFF) == 0;
}

}  // namespace bios
