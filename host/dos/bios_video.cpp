// The INT 10h wrappers. Some BIOSes change BP (and worse) in these calls, so every block saves
// EBP itself; each names the registers the call reads or returns.
#include "host/dos/bios_video.hpp"

#include "host/dos/far_memory.hpp"

namespace bios {
namespace {

// INT 10h with EBP saved around it.
#define TIERSYNC_INT10 "pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"

constexpr uint16_t kRowsLessOne = 0x84;  // BIOS data area, EGA and later

}  // namespace

VideoMode video_mode() {
  uint16_t ax = 0x0F00, bx;
  asm volatile(TIERSYNC_INT10 : "+a"(ax), "=b"(bx));
  return {static_cast<uint8_t>(ax), static_cast<uint8_t>(ax >> 8), static_cast<uint8_t>(bx >> 8)};
}

bool ega_present() {
  uint16_t ax = 0x1200, bx = 0xFF10, cx = 0;
  asm volatile(TIERSYNC_INT10 : "+a"(ax), "+b"(bx), "+c"(cx));
  return (bx & 0xFF) != 0x10;
}

uint8_t text_rows() {
  if (!ega_present()) return 25;
  return static_cast<uint8_t>(dos::peek8(dos::kBiosData, kRowsLessOne) + 1);
}

void set_video_mode(uint8_t mode) {
  uint16_t ax = mode;
  asm volatile(TIERSYNC_INT10 : "+a"(ax) : : "memory");
}

Cursor cursor(uint8_t page) {
  uint16_t ax = 0x0300, bx = static_cast<uint16_t>(page << 8), cx, dx;
  asm volatile(TIERSYNC_INT10 : "+a"(ax), "+b"(bx), "=c"(cx), "=d"(dx));
  return {static_cast<uint8_t>(dx >> 8), static_cast<uint8_t>(dx), static_cast<uint8_t>(cx >> 8),
          static_cast<uint8_t>(cx)};
}

void set_cursor_position(uint8_t page, uint8_t row, uint8_t column) {
  uint16_t ax = 0x0200;
  asm volatile(TIERSYNC_INT10
               : "+a"(ax)
               : "b"(static_cast<uint16_t>(page << 8)),
                 "d"(static_cast<uint16_t>((row << 8) | column)));
}

void set_cursor_shape(uint8_t start, uint8_t end) {
  uint16_t ax = 0x0100;
  asm volatile(TIERSYNC_INT10 : "+a"(ax) : "c"(static_cast<uint16_t>((start << 8) | end)));
}

void scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
               uint8_t right) {
  uint16_t ax = static_cast<uint16_t>(0x0600 | lines);
  asm volatile(TIERSYNC_INT10
               : "+a"(ax)
               : "b"(static_cast<uint16_t>(attribute << 8)),
                 "c"(static_cast<uint16_t>((top << 8) | left)),
                 "d"(static_cast<uint16_t>((bottom << 8) | right))
               : "memory");
}

void write_cells(uint8_t page, uint8_t row, uint8_t column, uint8_t character, uint8_t attribute,
                 uint16_t count) {
  set_cursor_position(page, row, column);
  uint16_t ax = static_cast<uint16_t>(0x0900 | character);
  asm volatile(TIERSYNC_INT10
               : "+a"(ax)
               : "b"(static_cast<uint16_t>((page << 8) | attribute)), "c"(count)
               : "memory");
}

#undef TIERSYNC_INT10

}  // namespace bios
