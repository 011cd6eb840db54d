// SCRDUMP.COM FILE: writes the text screen to FILE as text, for a script to compare:
//   MODE mm COLUMNS c ROWS r PAGE p     (mode in hexadecimal)
//   CURSOR rr cc SHAPE ss ee            (row and column from 0, shape scan lines; hexadecimal)
//   T<row 0's characters>  ...  one line per row; a byte outside 20h to 7Eh shows as '.'
//   A<row 0's attributes>  ...  one line per row, two hexadecimal digits a cell
// In a graphics mode only the first two lines are written, then GRAPHICS.
#include "host/dos/bios_video.hpp"
#include "host/dos/dos_services.hpp"
#include "host/dos/far_memory.hpp"
#include "tests/host/dos/programs/out_file.hpp"
#include "tests/host/dos/programs/words.hpp"

namespace {

constexpr uint16_t kPageStart = 0x4E;  // BIOS data area: the active page's offset in video memory

void dump_rows(dostest::OutFile& out, dos::FarPtr screen, uint8_t rows, uint8_t columns,
               bool characters) {
  for (uint8_t row = 0; row < rows; ++row) {
    uint8_t cells[2 * 132];
    dos::far_read({static_cast<uint16_t>(screen.offset + row * columns * 2), screen.segment}, cells,
                  static_cast<uint16_t>(columns * 2));
    out.put(characters ? 'T' : 'A');
    for (uint8_t col = 0; col < columns; ++col) {
      uint8_t c = cells[2 * col], a = cells[2 * col + 1];
      if (characters) {
        out.put(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.');
      } else {
        out.hex(a, 2);
      }
    }
    out.line();
  }
}

}  // namespace

int main(int, char**) {
  dostest::Words words;
  dostest::OutFile out(words[0]);
  if (!out.ok()) dos::terminate(3);
  bios::VideoMode m = bios::video_mode();
  uint8_t rows = bios::text_rows();
  bios::Cursor c = bios::cursor(m.page);
  out.text("MODE ").hex(m.mode, 2).text(" COLUMNS ").decimal(m.columns).text(" ROWS ");
  out.decimal(rows).text(" PAGE ").decimal(m.page).line();
  out.text("CURSOR ").hex(c.row, 2).put(' ').hex(c.column, 2).text(" SHAPE ").hex(c.start, 2);
  out.put(' ').hex(c.end, 2).line();
  if (!bios::is_text_mode(m.mode) || m.columns > 132) {
    out.text("GRAPHICS").line();
  } else {
    dos::FarPtr screen{dos::peek16(dos::kBiosData, kPageStart),
                       static_cast<uint16_t>((m.mode & 0x7F) == 7 ? 0xB000 : 0xB800)};
    dump_rows(out, screen, rows, m.columns, true);
    dump_rows(out, screen, rows, m.columns, false);
  }
  out.close();
  dos::terminate(out.ok() ? 0 : 1);
}
