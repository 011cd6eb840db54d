// The one shape of every BIOS and DOS call from C++: a real-mode BIOS, a resident program or a
// video driver that chains the interrupt owes nothing to BP or to the upper halves of the
// 32-bit registers, which GCC's 16-bit code uses as its own. So each asm block saves ESP and
// EBP around the INT itself, and names every other general register (EAX, EBX, ECX, EDX, ESI,
// EDI) as an operand that the call changes, or as a clobber: none is assumed kept.
#pragma once

// INT n with ESP and EBP saved around it. The stack is addressed by SP in real mode, so the
// pops find what the pushes left whatever the call did to the upper halves.
#define TIERSYNC_INT(n) "pushl %%esp\n\tpushl %%ebp\n\tint $" #n "\n\tpopl %%ebp\n\tpopl %%esp"

// The same, with the offset of the INT instruction itself stored into the memory operand
// named, for the calls whose failure a report may locate; stored before the pushes, since
// the operand may be addressed through ESP.
#define TIERSYNC_INT_AT(n, site)                                                         \
  "movw $1f, %" #site "\n\tpushl %%esp\n\tpushl %%ebp\n1:\tint $" #n "\n\tpopl %%ebp\n\t" \
  "popl %%esp"
