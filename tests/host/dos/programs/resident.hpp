// Ending a test program but keeping its code and data in memory (INT 21h AH=31h), for the
// programs whose interrupt hooks must outlive them.
#pragma once

#include <stdint.h>

extern "C" char __bss_end[];

namespace dostest {

// Keeps the PSP, the image and .bss (the hooks' code and data); the stack is given back.
[[noreturn]] inline void keep_resident() {
  uint16_t paragraphs = static_cast<uint16_t>((reinterpret_cast<uintptr_t>(__bss_end) + 15) / 16);
  asm volatile("int $0x21" : : "a"(0x3100), "d"(paragraphs));
  __builtin_unreachable();
}

}  // namespace dostest
