// The INT 21h wrappers. Each asm block has the shape of host/dos/interrupt.hpp: ESP and EBP
// saved, every other general register an operand or a clobber; segment registers that a call
// needs or changes are saved and restored inside the block.
#include "host/dos/dos_services.hpp"

#include "host/dos/interrupt.hpp"

namespace dos {
namespace {

// Puts the function number in AH and leaves AL zero, so a caller can or its AL argument in:
// ah(0x35) | 0x24 is 3524h.
uint16_t ah(uint8_t function) {
  return static_cast<uint16_t>(function << 8);
}

}  // namespace

#define TIERSYNC_INT21 TIERSYNC_INT(0x21)

Version version() {
  uint16_t ax = 0x3000, bx, cx;
  asm volatile(TIERSYNC_INT21  // BL:CX is the OEM serial
               : "+a"(ax), "=b"(bx), "=c"(cx)
               :
               : "edx", "esi", "edi");
  // AL is the major version and AH the minor: DOS 3.30 returns AX=1E03h, which gives {3, 30}.
  return {static_cast<uint8_t>(ax), static_cast<uint8_t>(ax >> 8)};
}

Result device_information(uint16_t handle) {
  uint16_t ax = 0x4400, dx;
  bool carry;
  asm volatile(TIERSYNC_INT21
               : "+a"(ax), "=d"(dx), "=@ccc"(carry), "+b"(handle)
               :
               : "ecx", "esi", "edi");
  // DX holds the information word only when carry is clear; with carry set, AX has the error code
  // instead. The site stays 0.
  return {carry ? ax : dx, carry};
}

Result set_device_information(uint16_t handle, uint8_t information) {
  uint16_t ax = 0x4401, dx = information;
  bool carry;
  asm volatile(TIERSYNC_INT21
               : "+a"(ax), "+d"(dx), "=@ccc"(carry), "+b"(handle)
               :
               : "ecx", "esi", "edi");
  return {ax, carry};
}

bool break_checking() {
  uint16_t ax = 0x3300, dx;
  asm volatile(TIERSYNC_INT21 : "+a"(ax), "=d"(dx) : : "ebx", "ecx", "esi", "edi");
  // The state is in DL alone, so DH is masked off.
  return (dx & 0xFF) != 0;
}

void set_break_checking(bool on) {
  uint16_t ax = 0x3301, dx = on ? 1 : 0;
  asm volatile(TIERSYNC_INT21 : "+a"(ax), "+d"(dx) : : "ebx", "ecx", "esi", "edi");
}

FarPtr interrupt_vector(uint8_t number) {
  uint16_t ax = ah(0x35) | number, bx, es;
  // The call returns the vector's segment in ES, which the compiler takes to be the program's own.
  // It is copied to DX before the pop puts the old ES back.
  asm volatile("pushw %%es\n\t" TIERSYNC_INT21 "\n\tmovw %%es, %2\n\tpopw %%es"
               : "+a"(ax), "=b"(bx), "=d"(es)
               :
               : "ecx", "esi", "edi");
  return {bx, es};
}

void set_interrupt_vector(uint8_t number, FarPtr to) {
  uint16_t ax = ah(0x25) | number, dx = to.offset, bx = to.segment;
  // DOS takes the new vector from DS:DX, so DS is loaded from BX just before the INT and restored
  // right after it. No C++ memory access can fall between, since all of it is one asm block.
  asm volatile("pushw %%ds\n\tmovw %w2, %%ds\n\t" TIERSYNC_INT21 "\n\tpopw %%ds"
               : "+a"(ax), "+d"(dx), "+b"(bx)
               :
               : "ecx", "esi", "edi", "memory");
}

Result open(const char* name, uint8_t mode) {
  uint16_t ax = ah(0x3D) | mode, site;
  bool carry;
  // The 2 is the position of site in the operand list, counted from 0. Adding or reordering
  // outputs means changing it too, as in seek(), where DX comes earlier and site is 3.
  asm volatile(TIERSYNC_INT_AT(0x21, 2)
               : "+a"(ax), "=@ccc"(carry), "=m"(site), "+d"(name)
               :
               : "ebx", "ecx", "esi", "edi", "memory");
  return {ax, carry, site};
}

Result create(const char* name, uint16_t attributes) {
  uint16_t ax = ah(0x3C), site;
  bool carry;
  // The asm is given only the name's address; the memory clobber makes the compiler store the
  // characters before the call.
  asm volatile(TIERSYNC_INT_AT(0x21, 2)
               : "+a"(ax), "=@ccc"(carry), "=m"(site), "+d"(name), "+c"(attributes)
               :
               : "ebx", "esi", "edi", "memory");
  return {ax, carry, site};
}

Result read(uint16_t handle, void* buffer, uint16_t n) {
  uint16_t ax = ah(0x3F), site;
  bool carry;
  // DOS fills the buffer behind the compiler's back, so the memory clobber keeps it from reusing
  // values it read from there earlier.
  asm volatile(TIERSYNC_INT_AT(0x21, 2)
               : "+a"(ax), "=@ccc"(carry), "=m"(site), "+b"(handle), "+c"(n), "+d"(buffer)
               :
               : "esi", "edi", "memory");
  return {ax, carry, site};
}

Result write(uint16_t handle, const void* buffer, uint16_t n) {
  uint16_t ax = ah(0x40), site;
  bool carry;
  asm volatile(TIERSYNC_INT_AT(0x21, 2)
               : "+a"(ax), "=@ccc"(carry), "=m"(site), "+b"(handle), "+c"(n), "+d"(buffer)
               :
               : "esi", "edi", "memory");
  // A write cut short by a full disk comes back with carry clear and fewer bytes than n, so a
  // caller has to compare value with n as well.
  return {ax, carry, site};
}

SeekResult seek(uint16_t handle, int32_t offset, uint8_t origin) {
  uint16_t ax = ah(0x42) | origin, site;
  // DOS takes the offset as CX:DX in two's complement: -2 is FFFFFFFEh, so DX is FFFEh and CX is
  // FFFFh.
  uint16_t dx = static_cast<uint16_t>(offset);
  uint16_t cx = static_cast<uint16_t>(static_cast<uint32_t>(offset) >> 16);
  bool carry;
  asm volatile(TIERSYNC_INT_AT(0x21, 3)
               : "+a"(ax), "+d"(dx), "=@ccc"(carry), "=m"(site), "+b"(handle), "+c"(cx)
               :
               : "esi", "edi");
  if (carry) return {0, ax, true, site};
  // DX is the high word: DX=0001h and AX=0200h make position 10200h. It means something only with
  // carry clear, hence the separate return above.
  return {(static_cast<uint32_t>(dx) << 16) | ax, 0, false, site};
}

Result close(uint16_t handle) {
  uint16_t ax = ah(0x3E), site;
  bool carry;
  asm volatile(TIERSYNC_INT_AT(0x21, 2)
               : "+a"(ax), "=@ccc"(carry), "=m"(site), "+b"(handle)
               :
               : "ecx", "edx", "esi", "edi");
  return {ax, carry, site};
}

uint8_t current_drive() {
  uint16_t ax = ah(0x19);
  asm volatile(TIERSYNC_INT21 : "+a"(ax) : : "ebx", "ecx", "edx", "esi", "edi");
  return static_cast<uint8_t>(ax);
}

// Taking the array by reference fixes its size at compile time; the call itself is given no
// length.
Result current_directory(uint8_t drive, char (&directory)[host::kDosMaxCurrentDirectory]) {
  uint16_t ax = ah(0x47), dx = drive;
  char* si = directory;
  bool carry;
  asm volatile(TIERSYNC_INT21
               : "+a"(ax), "=@ccc"(carry), "+d"(dx), "+S"(si)
               :
               : "ebx", "ecx", "edi", "memory");
  return {ax, carry};
}

ExtendedError extended_error() {
  // DOS changes CL, DX, SI, DI, BP, DS and ES here.
  uint16_t ax = ah(0x59), bx = 0, cx;
  // DS and ES are popped in the reverse order of the pushes, and the INT macro restores BP. The
  // compiler counts on all three, so none can be left as DOS returns it.
  asm volatile("pushw %%ds\n\tpushw %%es\n\t" TIERSYNC_INT21 "\n\tpopw %%es\n\tpopw %%ds"
               : "+a"(ax), "+b"(bx), "=c"(cx)
               :
               : "edx", "esi", "edi");
  // BX is split into class and action: 0D01h gives class 0Dh and action 01h. Only CH of CX is
  // used, as CL holds nothing defined.
  return {ax, static_cast<uint8_t>(bx >> 8), static_cast<uint8_t>(bx),
          static_cast<uint8_t>(cx >> 8)};
}

void disk_reset() {
  uint16_t ax = ah(0x0D);
  asm volatile(TIERSYNC_INT21 : "+a"(ax) : : "ebx", "ecx", "edx", "esi", "edi", "memory");
}

uint8_t flush_and_read_key() {
  uint16_t ax = 0x0C07;
  asm volatile(TIERSYNC_INT21 : "+a"(ax) : : "ebx", "ecx", "edx", "esi", "edi");
  // A 0 here stands for a key without a character; its scan code is still waiting and takes one
  // read_key_no_echo() call to remove.
  return static_cast<uint8_t>(ax);
}

uint8_t read_key_no_echo() {
  uint16_t ax = ah(0x07);
  asm volatile(TIERSYNC_INT21 : "+a"(ax) : : "ebx", "ecx", "edx", "esi", "edi");
  return static_cast<uint8_t>(ax);
}

// A '$' inside the text ends the output there, so this cannot print one.
void write_text(const char* text) {
  uint16_t ax = ah(0x09);
  asm volatile(TIERSYNC_INT21 : "+a"(ax), "+d"(text) : : "ebx", "ecx", "esi", "edi", "memory");
}

void terminate(uint8_t code) {
  // A bare INT without the saving of ESP and EBP, since control does not come back to need them.
  asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(ah(0x4C) | code)));
  __builtin_unreachable();
}

void terminate_old() {
  asm volatile("int $0x20");
  __builtin_unreachable();
}

const char* command_tail() {
  // Through a register, so that GCC sees no constant address it would take for a null offset.
  // The tail is at a fixed offset in the PSP, outside every object of the program: the pointer
  // can only be made from the number.
  uintptr_t tail = 0x81;
  asm("" : "+r"(tail));
  return reinterpret_cast<const char*>(tail);  // NOLINT(performance-no-int-to-ptr)
}

#undef TIERSYNC_INT21

}  // namespace dos
