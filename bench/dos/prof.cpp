// PROF.COM OUT PROGRAM [TAIL...]: runs PROGRAM with TAIL (its own redirections pass on) while
// the timer ticks at about 10 kHz, at periods drawn at random, and writes to OUT how many ticks
// fell in each 16-byte piece of PROGRAM's code, as "OFFSET COUNT" lines (hexadecimal offset from
// the segment's start), then "SERVICE COUNT" for ticks in the BIOS and DOS, "OTHER COUNT" for
// those of them in another segment below A000h, and "SEGMENT S", PROGRAM's. A tick that comes
// due during a DOS call is taken when the call returns, as the call runs with interrupts off:
// the time of the file calls shows at the instruction after their INT 21h. Exit code 2 for bad
// arguments, 3 when PROGRAM cannot be run.
#include "host/dos/dos_services.hpp"
#include "tests/host/dos/programs/out_file.hpp"
#include "tests/host/dos/programs/words.hpp"

// Shared with prof_tick.S.
extern "C" {
uint16_t prof_counts[4096];
uint32_t prof_service;
uint32_t prof_other;
uint16_t prof_segment;
uint16_t prof_divisor;
uint16_t prof_lfsr = 0xace1;  // any value but 0
uint16_t prof_elapsed;
dos::FarPtr prof_previous;
void prof_tick();
uint32_t prof_saved_esp;  // across the run of PROGRAM
}

namespace {

constexpr uint8_t kTimer = 0x08;
constexpr uint16_t kDivisor = 119;  // 1,193,182 Hz / 119: about 10 kHz

void set_timer_divisor(uint16_t divisor) {  // 0 stands for 65536, the BIOS's own
  asm volatile(
      "cli\n\t"
      "movb $0x36, %%al\n\toutb %%al, $0x43\n\t"
      "movw %0, %%ax\n\toutb %%al, $0x40\n\t"
      "movb %%ah, %%al\n\toutb %%al, $0x40\n\t"
      "sti"
      :
      : "r"(divisor)
      : "ax");
}

struct ExecBlock {
  uint16_t environment = 0;  // 0: a copy of ours
  dos::FarPtr tail;
  dos::FarPtr fcb1;
  dos::FarPtr fcb2;
};

char tail[128];
ExecBlock block;

// AX=4B00h; DOS 2.x keeps no register but CS:IP, so SS:SP are kept in the code segment's data.
bool exec(const char* program) {
  uint16_t ax = 0x4b00;
  uint16_t bx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&block));
  uint16_t dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(program));
  bool failed;
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "movl %%esp, %%cs:prof_saved_esp\n\t"
      "int $0x21\n\t"
      "movw %%cs, %%bx\n\t"
      "movw %%bx, %%ss\n\t"
      "movl %%cs:prof_saved_esp, %%esp\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popl %%ebp"
      : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(failed)
      :
      : "cx", "si", "di", "memory", "cc");
  return !failed;
}

// The timer's own rate and handler again, both at once: a tick between the two would find the
// one without the other.
void restore_timer() {
  asm volatile("cli" ::: "memory");
  dos::poke16(0, kTimer * 4, prof_previous.offset);
  dos::poke16(0, kTimer * 4 + 2, prof_previous.segment);
  set_timer_divisor(0);  // ends with STI
}

}  // namespace

int main(int, char**) {
  dostest::Words words;
  if (words.count() < 2) dos::terminate(2);
  // The tail: the words after PROGRAM, as DOS hands them on (length, text, CR).
  uint8_t n = 0;
  for (int i = 2; i < words.count(); ++i) {
    for (const char* c = words[i]; *c != 0 && n < 125; ++c) tail[1 + n++] = *c;
    if (i + 1 < words.count() && n < 125) tail[1 + n++] = ' ';
  }
  tail[0] = static_cast<char>(n);
  tail[1 + n] = '\r';
  const uint16_t segment = dos::own_segment();
  block = {0,
           {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(tail)), segment},
           {0x5c, segment},
           {0x6c, segment}};

  prof_previous = dos::interrupt_vector(kTimer);
  prof_divisor = kDivisor;
  dos::set_interrupt_vector(
      kTimer, {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&prof_tick)), segment});
  set_timer_divisor(kDivisor);
  const bool ran = exec(words[1]);
  restore_timer();
  if (!ran) dos::terminate(3);

  dostest::OutFile out(words[0]);
  for (uint16_t i = 0; i < 4096; ++i) {
    if (prof_counts[i] != 0) out.hex(i * 16u, 4).put(' ').decimal(prof_counts[i]).line();
  }
  out.text("SERVICE ").decimal(prof_service).line();
  out.text("OTHER ").decimal(prof_other).line();
  out.text("SEGMENT ").hex(prof_segment, 4).line();
  out.close();
  dos::terminate(0);
}
