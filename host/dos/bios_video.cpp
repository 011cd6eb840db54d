// The INT 10h wrappers. Some BIOSes change BP, and any may change the upper halves of the
// 32-bit registers: each block has the shape of host/dos/interrupt.hpp.
#include "host/dos/bios_video.hpp"

#include "host/dos/far_memory.hpp"
#include "host/dos/interrupt.hpp"

namespace bios {
namespace {

#define TIERSYNC_INT10 TIERSYNC_INT(0x10)

constexpr uint16_t kRowsLessOne = 0x84;  // BIOS data area, EGA and later
// The VGA's graphics controller: its index and data ports, and the miscellaneous register,
// whose bit 0 is set in a graphics mode and clear in a text mode.
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kGraphicsData = 0x3CF;
constexpr uint8_t kMiscellaneous = 0x06;
constexpr uint8_t kGraphicsBit = 0x01;

uint8_t in8(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void out8(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

// AX=1A00h answers AL=1Ah on a VGA (and MCGA), whose registers can be read back.
bool vga_present() {
  uint16_t ax = 0x1A00, bx = 0;
  asm volatile(TIERSYNC_INT10 : "+a"(ax), "+b"(bx) : : "ecx", "edx", "esi", "edi");
  return (ax & 0xFF) == 0x1A;
}

// The graphics controller's own word on the mode; its index register is put back.
bool vga_shows_text() {
  const uint8_t index = in8(kGraphicsIndex);
  out8(kGraphicsIndex, kMiscellaneous);
  const uint8_t miscellaneous = in8(kGraphicsData);
  out8(kGraphicsIndex, index);
  return (miscellaneous & kGraphicsBit) == 0;
}

}  // namespace

VideoMode video_mode() {
  uint16_t ax = 0x0F00, bx;
  asm volatile(TIERSYNC_INT10 : "+a"(ax), "=b"(bx) : : "ecx", "edx", "esi", "edi");
  return {static_cast<uint8_t>(ax), static_cast<uint8_t>(ax >> 8), static_cast<uint8_t>(bx >> 8)};
}

bool is_text_mode(uint8_t mode) {
  const uint8_t standard = static_cast<uint8_t>(mode & ~kKeepMemory);
  if (standard <= 3 || standard == kMonoText) return true;
  return vga_present() && vga_shows_text();
}

bool ega_present() {
  uint16_t ax = 0x1200, bx = 0xFF10, cx = 0;
  asm volatile(TIERSYNC_INT10 : "+a"(ax), "+b"(bx), "+c"(cx) : : "edx", "esi", "edi");
  return (bx & 0xFF) != 0x10;
}

uint8_t text_rows() {
  if (!ega_present()) return 25;
  return static_cast<uint8_t>(dos::peek8(dos::kBiosData, kRowsLessOne) + 1);
}

void set_video_mode(uint8_t mode) {
  uint16_t ax = mode;
  asm volatile(TIERSYNC_INT10 : "+a"(ax) : : "ebx", "ecx", "edx", "esi", "edi", "memory");
}

Cursor cursor(uint8_t page) {
  uint16_t ax = 0x0300, bx = static_cast<uint16_t>(page << 8), cx, dx;
  asm volatile(TIERSYNC_INT10 : "+a"(ax), "+b"(bx), "=c"(cx), "=d"(dx) : : "esi", "edi");
  return {static_cast<uint8_t>(dx >> 8), static_cast<uint8_t>(dx), static_cast<uint8_t>(cx >> 8),
          static_cast<uint8_t>(cx)};
}

void set_cursor_position(uint8_t page, uint8_t row, uint8_t column) {
  uint16_t ax = 0x0200, bx = static_cast<uint16_t>(page << 8),
           dx = static_cast<uint16_t>((row << 8) | column);
  asm volatile(TIERSYNC_INT10 : "+a"(ax), "+b"(bx), "+d"(dx) : : "ecx", "esi", "edi");
}

void set_cursor_shape(uint8_t start, uint8_t end) {
  uint16_t ax = 0x0100, cx = static_cast<uint16_t>((start << 8) | end);
  asm volatile(TIERSYNC_INT10 : "+a"(ax), "+c"(cx) : : "ebx", "edx", "esi", "edi");
}

void scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
               uint8_t right) {
  uint16_t ax = static_cast<uint16_t>(0x0600 | lines), bx = static_cast<uint16_t>(attribute << 8),
           cx = static_cast<uint16_t>((top << 8) | left),
           dx = static_cast<uint16_t>((bottom << 8) | right);
  asm volatile(TIERSYNC_INT10
               : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
               :
               : "esi", "edi", "memory");
}

void write_cells(uint8_t page, uint8_t row, uint8_t column, uint8_t character, uint8_t attribute,
                 uint16_t count) {
  set_cursor_position(page, row, column);
  uint16_t ax = static_cast<uint16_t>(0x0900 | character),
           bx = static_cast<uint16_t>((page << 8) | attribute);
  asm volatile(TIERSYNC_INT10
               : "+a"(ax), "+b"(bx), "+c"(count)
               :
               : "edx", "esi", "edi", "memory");
}

#undef TIERSYNC_INT10

}  // namespace bios
