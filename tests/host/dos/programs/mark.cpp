// MARK.COM [TEXT] and MARK.COM EXIT [CODE]: for tests on a real DOS kernel in QEMU. TEXT and a
// line end go to port E9h, which QEMU's debug console (-debugcon) copies to a file, so the host
// can follow a batch. EXIT writes CODE (hexadecimal, default 0) to port F4h, where QEMU's
// isa-debug-exit device ends QEMU at once with exit code CODE * 2 + 1.
#include "host/dos/dos_services.hpp"
#include "tests/host/dos/programs/words.hpp"

namespace {

void out(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

}  // namespace

int main(int, char**) {
  dostest::Words words;
  if (dostest::same_word(words[0], "EXIT")) {
    uint32_t code = 0;
    if (words.count() > 1 && !dostest::parse_hex(words[1], code)) dos::terminate(2);
    out(0xF4, static_cast<uint8_t>(code));
    dos::terminate(1);  // no exit device: QEMU goes on
  }
  const char* p = dos::command_tail();
  while (*p == ' ') ++p;
  for (; *p != '\r'; ++p) out(0xE9, static_cast<uint8_t>(*p));
  out(0xE9, '\n');
  dos::terminate(0);
}
