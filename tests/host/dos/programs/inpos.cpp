// INPOS.COM REPORT PROGRAM [TAIL]: runs PROGRAM (a full name, C:\TIERSYNC.COM) with the rest of
// the command tail as its own, exactly as typed after PROGRAM, and then writes to REPORT
//   EXIT cc POS nnnnnnnn        (the child's exit code and handle 0's position, hexadecimal)
// Handle 0 is inherited, so its position tells how many bytes of redirected input the child
// took: what a POSIX shell sees after `{ tool; cat >rest; } <in`, which a DOS batch cannot do.
// INPOS.COM REPORT PROGRAM @FILE: the child's tail is the bytes of FILE (at most 126), blanks
// and TABs at its end included, which DOSBox's shell would drop from a typed tail.
// INPOS.COM /C0 ... or /C1 ...: handle 0 or 1 is closed first, so the child starts without it.
// Exit code 2 for bad arguments, 3 when PROGRAM cannot be run or REPORT cannot be written.
#include "host/dos/dos_services.hpp"
#include "tests/host/dos/programs/out_file.hpp"

namespace {

// The EXEC parameter block (AX=4B00h): the environment (0: the parent's), the command tail,
// and the two FCBs that DOS copies into the child's PSP.
struct [[gnu::packed]] ExecBlock {
  uint16_t environment;
  uint16_t tail_offset, tail_segment;
  uint16_t fcb1_offset, fcb1_segment;
  uint16_t fcb2_offset, fcb2_segment;
};

char report_name[128];
char program[128];
char child_tail[128];  // length byte, bytes, CR
ExecBlock block;

}  // namespace

extern "C" {
// EXEC changes every register, SS:SP included; the stack pointer is kept here.
uint32_t inpos_saved_esp;
}

namespace {

// Copies the word at *p (up to a blank or the CR) into out, and moves p past it.
bool take_word(const char*& p, char* out) {
  while (*p == ' ') ++p;
  int n = 0;
  while (*p != ' ' && *p != '\r' && n < 127) out[n++] = *p++;
  out[n] = '\0';
  return n > 0;
}

// AX=4B00h; the carry flag and AX.
dos::Result exec(const char* name, ExecBlock* params) {
  uint16_t ax = 0x4B00;
  bool carry;
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "movl %%esp, %%cs:inpos_saved_esp\n\t"
      "int $0x21\n\t"
      "movw %%cs, %%bp\n\t"
      "movw %%bp, %%ss\n\t"
      "movl %%cs:inpos_saved_esp, %%esp\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popl %%ebp\n\t"
      "cld"
      : "+a"(ax), "=@ccc"(carry)
      : "d"(name), "b"(params)
      : "ecx", "esi", "edi", "memory", "cc");
  return {ax, carry};
}

uint8_t child_exit_code() {
  uint16_t ax = 0x4D00;
  asm volatile("int $0x21" : "+a"(ax));
  return static_cast<uint8_t>(ax);
}

}  // namespace

int main(int, char**) {
  const char* p = dos::command_tail();
  if (!take_word(p, report_name)) dos::terminate(2);
  if (report_name[0] == '/' && (report_name[1] == 'C' || report_name[1] == 'c') &&
      (report_name[2] == '0' || report_name[2] == '1') && report_name[3] == '\0') {
    dos::close(static_cast<uint16_t>(report_name[2] - '0'));
    if (!take_word(p, report_name)) dos::terminate(2);
  }
  if (!take_word(p, program)) dos::terminate(2);
  // The child's tail: everything after PROGRAM, its leading blank included, or a file's bytes.
  int n = 0;
  const char* at = p;
  while (*at == ' ') ++at;
  if (*at == '@') {
    char tail_name[128];
    ++at;
    if (!take_word(at, tail_name)) dos::terminate(2);
    const dos::Result file = dos::open(tail_name, dos::kAccessRead);
    if (file.failed) dos::terminate(2);
    const dos::Result got = dos::read(file.value, child_tail + 1, 126);
    dos::close(file.value);
    if (got.failed) dos::terminate(2);
    n = got.value;
  } else {
    while (p[n] != '\r' && n < 126) {
      child_tail[1 + n] = p[n];
      ++n;
    }
  }
  child_tail[0] = static_cast<char>(n);
  child_tail[1 + n] = '\r';

  const uint16_t segment = dos::own_segment();
  block = {0,       static_cast<uint16_t>(reinterpret_cast<uintptr_t>(child_tail)),
           segment, 0x5C,
           segment, 0x6C,
           segment};
  if (exec(program, &block).failed) dos::terminate(3);
  const uint8_t code = child_exit_code();
  const dos::SeekResult position = dos::seek(0, 0, dos::kSeekCurrent);

  dostest::OutFile out(report_name);
  out.text("EXIT ")
      .hex(code, 2)
      .text(" POS ")
      .hex(position.failed ? 0xFFFFFFFF : position.position, 8)
      .line();
  out.close();
  dos::terminate(out.ok() ? 0 : 3);
}
