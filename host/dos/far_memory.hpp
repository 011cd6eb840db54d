// Far pointers and byte/word access outside the program's own segment (the BIOS data area at
// 40:0, the interrupt table at 0:0, the text screen), through FS so that DS and ES, which the
// compiler takes to be the program's segment, never change.
#pragma once

#include <stdint.h>

namespace dos {

// A real-mode address: segment * 16 + offset.
struct FarPtr {
  uint16_t offset = 0;
  uint16_t segment = 0;
  friend bool operator==(const FarPtr&, const FarPtr&) = default;
};

// Offsets are passed as 32-bit registers: 16-bit addressing allows only BX, SI, DI and BP as a
// base, and GCC may pick any register.
inline uint8_t peek8(uint16_t segment, uint16_t offset) {
  uint8_t v;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(v)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return v;
}

inline uint16_t peek16(uint16_t segment, uint16_t offset) {
  uint16_t v;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
               : "=r"(v)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return v;
}

inline void poke8(uint16_t segment, uint16_t offset, uint8_t v) {
  asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(v)
               : "memory");
}

inline void poke16(uint16_t segment, uint16_t offset, uint16_t v) {
  asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<uint32_t>(offset)), "r"(v)
               : "memory");
}

// Copies n bytes from a far address into the program's own memory.
inline void far_read(FarPtr from, void* to, uint16_t n) {
  uint32_t src = from.offset, count = n;
  asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\trep movsb\n\tpopw %%ds"
               : "+S"(src), "+D"(to), "+c"(count)
               : "r"(from.segment)
               : "memory");
}

// The program's own segment (CS = DS = ES = SS in a .COM; the PSP is at offset 0).
inline uint16_t own_segment() {
  uint16_t s;
  asm("movw %%cs, %0" : "=r"(s));
  return s;
}

// The BIOS data area's segment.
inline constexpr uint16_t kBiosData = 0x40;

}  // namespace dos
