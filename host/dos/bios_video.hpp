// The BIOS video services (INT 10h) behind the text screen: mode and size, cursor position and
// shape, scrolling a window, and writing character cells. Rows and columns are the BIOS's,
// counted from 0.
#pragma once

#include <stdint.h>

namespace bios {

struct VideoMode {
  uint8_t mode = 0;     // AL, with bit 7 set when the mode was set keeping the video memory
  uint8_t columns = 0;  // AH
  uint8_t page = 0;     // BH: the active display page
};

struct Cursor {
  uint8_t row = 0;     // DH
  uint8_t column = 0;  // DL
  uint8_t start = 0;   // CH: first scan line; bit 5 set hides the cursor
  uint8_t end = 0;     // CL: last scan line
};

inline constexpr uint8_t kCursorHidden = 0x20;  // start scan line value that hides the cursor
inline constexpr uint8_t kKeepMemory = 0x80;    // mode bit: set without clearing the video memory
inline constexpr uint8_t kMonoText = 0x07;      // 80 x 25 monochrome text

VideoMode video_mode();  // AH=0Fh
// Whether the mode that video_mode() gave is a text mode: 0 to 3 and 7, also with bit 7 set
// (the mode was set keeping the video memory: 83h is 80 x 25 colour text), and on a VGA any
// other mode that the graphics controller shows as text (the S3's 132-column modes 54h, 55h).
bool is_text_mode(uint8_t mode);
// Whether an EGA or VGA answers AH=12h BL=10h (it changes BL); only those keep the row count.
bool ega_present();
// Text rows: the BIOS data area's 40:84h (rows - 1) plus 1 on EGA and VGA, else 25.
uint8_t text_rows();
void set_video_mode(uint8_t mode);                                    // AH=00h
Cursor cursor(uint8_t page);                                          // AH=03h
void set_cursor_position(uint8_t page, uint8_t row, uint8_t column);  // AH=02h
void set_cursor_shape(uint8_t start, uint8_t end);                    // AH=01h
// Scrolls the window from (top, left) to (bottom, right) up by lines (0 blanks it all); the new
// rows are blanks in attribute.
void scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
               uint8_t right);  // AH=06h
// Puts count copies of the character in attribute from (row, column) on, leaving the cursor
// at (row, column).
void write_cells(uint8_t page, uint8_t row, uint8_t column, uint8_t character, uint8_t attribute,
                 uint16_t count);  // AH=02h, then AH=09h

}  // namespace bios
