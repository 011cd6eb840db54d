// MARK.COM TEXT: writes TEXT and a line end to port E9h, which QEMU's debug console (-debugcon)
// copies to a file, so that the host can follow a batch on a real DOS kernel.
#include "host/dos/dos_services.hpp"

int main(int, char**) {
  const char* p = dos::command_tail();
  while (*p == ' ') ++p;
  for (; *p != '\r'; ++p) asm volatile("outb %0, $0xe9" : : "a"(*p));
  asm volatile("outb %0, $0xe9" : : "a"('\n'));
  dos::terminate(0);
}
