// I24.COM [CODE [FLAGS [SKIP]]]: makes a write to a file a critical error (the next one, or the
// one after SKIP more, hexadecimal), as a write-protected
// disk gives on DOS (which DOSBox never raises itself): a resident INT 21h hook (i24_hook.S)
// raises INT 24h with DI = CODE (default 00, write-protected) and AH = FLAGS (default 3Fh: a
// write in the data area; fail, retry and ignore allowed; bit 7 makes it a character device's
// error). Run again, it arms the hook already resident instead of a second one.
// I24.COM REPORT FILE: writes "RAISED n ANSWER aa BREAK bb RESETS r" to FILE: the INT 24h calls
// made so far, the last answer, DOS's Ctrl-Break flag at the last raise and the disk resets
// (AH=0Dh) that programs made after a raise before they ended; then, for each memory block at
// the last raise, "BLOCK ssss OWNER oooo PARAGRAPHS pppp".
// Exit code 2 for bad arguments, 3 when REPORT finds no hook or cannot write FILE.
#include <array>

#include "host/dos/dos_services.hpp"
#include "host/dos/far_memory.hpp"
#include "tests/host/dos/programs/out_file.hpp"
#include "tests/host/dos/programs/resident.hpp"
#include "tests/host/dos/programs/words.hpp"

// Read and written by i24_hook.S.
extern "C" {
dos::FarPtr i24_previous;
uint8_t i24_armed, i24_flags, i24_drive, i24_retries, i24_answer, i24_extended_pending, i24_break,
    i24_counting;
uint8_t i24_skip;
uint16_t i24_code, i24_count, i24_resets, i24_first_mcb, i24_block_bytes;
uint16_t i24_blocks[48];
void i24_hook();
}

namespace {

struct HookState {
  bool resident;
  uint16_t segment;  // the resident hook's
  uint16_t raised;
  uint8_t answer;
  uint8_t break_flag;  // DOS's Ctrl-Break checking when it last raised INT 24h
  uint16_t resets;     // AH=0Dh calls after a raise, up to the end of the program that met it
};

// The hook's own call; flags FFh only asks.
HookState query(uint8_t code, uint8_t flags, uint8_t skip) {
  uint16_t ax = 0xFE24, bx = static_cast<uint16_t>(flags << 8 | code), cx = skip, dx = 0, es;
  asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %4\n\tpopw %%es"
               : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=r"(es));
  return {ax == 0x2442, es, cx, static_cast<uint8_t>(dx), static_cast<uint8_t>(dx >> 8), bx};
}

// The resident hook's copy of a variable of ours.
uint16_t resident_word(const HookState& s, const void* ours) {
  return dos::peek16(s.segment, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(ours)));
}

void report(const char* name) {
  HookState s = query(0, 0xFF, 0);
  if (!s.resident) dos::terminate(3);
  dostest::OutFile out(name);
  out.text("RAISED ").decimal(s.raised).text(" ANSWER ").hex(s.answer, 2);
  out.text(" BREAK ").hex(s.break_flag, 2).text(" RESETS ").decimal(s.resets).line();
  const uint16_t bytes = resident_word(s, &i24_block_bytes);
  for (uint16_t i = 0; i + 6 <= bytes && i < sizeof i24_blocks; i += 6) {
    out.text("BLOCK ").hex(resident_word(s, reinterpret_cast<const char*>(i24_blocks) + i), 4);
    out.text(" OWNER ").hex(resident_word(s, reinterpret_cast<const char*>(i24_blocks) + i + 2), 4);
    out.text(" PARAGRAPHS ");
    out.hex(resident_word(s, reinterpret_cast<const char*>(i24_blocks) + i + 4), 4).line();
  }
  out.close();
  dos::terminate(out.ok() ? 0 : 3);
}

// The first memory control block: the word before DOS's list of lists (AH=52h, ES:BX).
uint16_t first_memory_block() {
  uint16_t ax = 0x5200, bx, es;
  asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %2\n\tpopw %%es"
               : "+a"(ax), "=b"(bx), "=r"(es));
  return dos::peek16(es, static_cast<uint16_t>(bx - 2));
}

}  // namespace

int main(int, char**) {
  dostest::Words words;
  if (dostest::same_word(words[0], "REPORT")) report(words[1]);
  uint32_t code = 0x00, flags = 0x3F;
  if (words.count() > 0 && (!dostest::parse_hex(words[0], code) || code > 0xFF)) dos::terminate(2);
  if (words.count() > 1 && (!dostest::parse_hex(words[1], flags) || flags > 0xFE)) {
    dos::terminate(2);
  }
  uint32_t skip = 0;
  if (words.count() > 2 && (!dostest::parse_hex(words[2], skip) || skip > 0xFF)) dos::terminate(2);
  const auto [code8, flags8, skip8] = std::array<uint8_t, 3>{
      static_cast<uint8_t>(code), static_cast<uint8_t>(flags), static_cast<uint8_t>(skip)};
  if (query(code8, flags8, skip8).resident) dos::terminate(0);
  i24_code = code8;
  i24_flags = flags8;
  i24_skip = skip8;
  i24_first_mcb = first_memory_block();
  i24_armed = 1;
  i24_previous = dos::interrupt_vector(0x21);
  dos::set_interrupt_vector(
      0x21, {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&i24_hook)), dos::own_segment()});
  dostest::keep_resident();
}
