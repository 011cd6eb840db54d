// PROBE.COM TASK REPORT [ARGUMENTS]: exercises the DOS and BIOS wrappers of host/dos in DOSBox
// and writes what it saw to the file REPORT, with an "ok" or "FAIL" line per check.
//   SERVICES        start-up state, INT 21h files and settings, INT 10h, INT 16h, handlers
//   TAIL            the raw command tail (the words after REPORT are the ones of interest)
//   STDIN [MAX]     up to MAX (default 16) one-byte reads from handle 0
//   KEY [N]         N keys (default 1) read through the BIOS, then how many were left
//   WAIT            the DOS key wait (AX=0C07h: flush, then read), and the ticks it took
//   CUT FILE        whether a zero-byte write cuts FILE where the file pointer stands
//   FULL FILE [N]   N bytes (hexadecimal, default 0), then 512-byte writes to FILE until the
//                   disk is full, and what the last write gave
//   CRIT FILE [NONE] a write to FILE with the critical-error handler in place (NONE: without),
//                   for a batch in which I24.COM makes that write a write-protect error
//   DIV             a division by zero with the divide-error hook in place
//   BREAK 0|1       switches DOS's Ctrl-Break checking off or on, for the programs after it
//   MODE HH [50]    sets video mode HH (hexadecimal); 50 loads the 8x8 font for 50 rows
//   SHAPE SS EE     sets the cursor's shape: first and last scan line (hexadecimal)
//   STATE           its own segment and DOS's Ctrl-Break checking flag
//   SNAPSHOT        what a program must leave as it found it: its segment, the Ctrl-Break
//                   flag, standard output's device information (the console's binary mode),
//                   the largest free memory block and all 256 interrupt vectors
//   FILL FROM TO    fills the offsets FROM to TO of its segment past its own block with A5h
//   STACK FROM TO   run after FILL and another program loaded at the same place: how far
//                   below TO that program changed the filling (its stack's deepest use)
//   SCREEN          draws a known screen through the INT 10h wrappers, for SCRDUMP.COM
#include "host/dos/bios_keyboard.hpp"
#include "host/dos/bios_video.hpp"
#include "host/dos/critical_error.hpp"
#include "host/dos/divide_error.hpp"
#include "host/dos/dos_services.hpp"
#include "host/dos/far_memory.hpp"
#include "host/dos/interrupt.hpp"
#include "tests/host/dos/programs/checks.hpp"
#include "tests/host/dos/programs/memory_checks.hpp"
#include "tests/host/dos/programs/out_file.hpp"
#include "tests/host/dos/programs/words.hpp"

extern "C" char __stack_bottom[], __stack_top[], __memory_paragraphs[];

namespace {

using dostest::check;
using dostest::OutFile;

// Left full of 0xFF at the end of every run: the next run must find it zero again.
uint8_t scratch[2000];

uint16_t ticks() {
  return dos::peek16(dos::kBiosData, 0x6C);
}

void report_far(OutFile& out, dos::FarPtr p) {
  out.hex(p.segment, 4).put(':').hex(p.offset, 4);
}

void check_start_state(OutFile& out) {
  bool zero = true;
  for (uint8_t b : scratch) zero = zero && b == 0;
  check(out, "bss-zero", zero);
  for (uint8_t& b : scratch) b = 0xFF;

  uint32_t esp;
  asm volatile("movl %%esp, %0" : "=r"(esp));
  check(out, "stack-ours",
        esp > reinterpret_cast<uint32_t>(__stack_bottom) &&
            esp < reinterpret_cast<uint32_t>(__stack_top));
  // The memory control block just below the PSP holds the block's size in paragraphs.
  uint16_t kept = dos::peek16(static_cast<uint16_t>(dos::own_segment() - 1), 3);
  out.text("PARAGRAPHS ").hex(kept, 4).line();
  check(out, "memory-shrunk", kept == reinterpret_cast<uintptr_t>(__memory_paragraphs));
}

void check_settings(OutFile& out) {
  dos::Version v = dos::version();
  out.text("VERSION ").decimal(v.major).put('.').hex(v.minor / 10, 1).hex(v.minor % 10, 1).line();
  for (uint16_t h = 0; h < 2; ++h) {
    dos::Result info = dos::device_information(h);
    out.text("DEVICE").decimal(h).text(info.failed ? " ERROR " : " ").hex(info.value, 4).line();
  }
  bool was = dos::break_checking();
  out.text("BREAK ").decimal(was).line();
  dos::set_break_checking(!was);
  bool toggled = dos::break_checking() == !was;
  dos::set_break_checking(was);
  check(out, "break-set", toggled && dos::break_checking() == was);

  dos::FarPtr old = dos::interrupt_vector(0x60);
  dos::set_interrupt_vector(0x60, {0x1234, 0x5678});
  bool set = dos::interrupt_vector(0x60) == dos::FarPtr{0x1234, 0x5678} &&
             dos::peek16(0, 0x60 * 4) == 0x1234 && dos::peek16(0, 0x60 * 4 + 2) == 0x5678;
  dos::set_interrupt_vector(0x60, old);
  check(out, "vector-set", set && dos::interrupt_vector(0x60) == old);

  out.text("DRIVE ").put(static_cast<char>('A' + dos::current_drive())).line();
  char directory[64];
  dos::Result got = dos::current_directory(0, directory);
  check(out, "current-directory", !got.failed);
  out.text("DIRECTORY \\").text(got.failed ? "" : directory).line();
}

bool same(const uint8_t* a, const uint8_t* b, uint16_t n) {
  for (uint16_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

void check_files(OutFile& out) {
  static uint8_t data[600], back[600];
  for (uint16_t i = 0; i < sizeof data; ++i) data[i] = static_cast<uint8_t>(i * 7);
  const char* name = "PROBE.TMP";
  dos::Result f = dos::create(name, 0);
  if (!check(out, "create", !f.failed)) return;
  uint16_t h = f.value;
  dos::Result w = dos::write(h, data, sizeof data);
  check(out, "write", !w.failed && w.value == sizeof data);
  dos::SeekResult end = dos::seek(h, 0, dos::kSeekEnd);
  check(out, "seek-end", !end.failed && end.position == sizeof data);
  dos::SeekResult start = dos::seek(h, 0, dos::kSeekStart);
  check(out, "seek-start", !start.failed && start.position == 0);
  dos::Result r = dos::read(h, back, sizeof back);
  check(out, "read", !r.failed && r.value == sizeof back && same(data, back, sizeof data));
  r = dos::read(h, back, sizeof back);
  check(out, "read-at-end", !r.failed && r.value == 0);
  dos::SeekResult back_to = dos::seek(h, -500, dos::kSeekCurrent);
  check(out, "seek-back", !back_to.failed && back_to.position == 100);
  w = dos::write(h, data, 0);
  end = dos::seek(h, 0, dos::kSeekEnd);
  check(out, "zero-write-cuts", !w.failed && w.value == 0 && !end.failed && end.position == 100);
  check(out, "close", !dos::close(h).failed);

  f = dos::open(name, dos::kAccessRead | dos::kShareCompatibility);
  if (check(out, "open-read", !f.failed)) {
    w = dos::write(f.value, data, 1);
    out.text("WRITE-READ-ONLY ").hex(w.value, 4).line();
    check(out, "write-read-only-fails", w.failed);
    dos::close(f.value);
  }
  check(out, "close-twice-fails", dos::close(h).failed);

  f = dos::open("NOSUCH.TMP", dos::kAccessRead);
  dos::ExtendedError e = dos::extended_error();
  out.text("MISSING ").hex(f.value, 4).text(" EXTENDED ").hex(e.code, 4).put(' ');
  out.hex(e.error_class, 2).put(' ').hex(e.action, 2).put(' ').hex(e.locus, 2).line();
  check(out, "open-missing", f.failed && f.value == 2 && e.code == 2);
  f = dos::open("NODIR\\X.TMP", dos::kAccessRead);
  check(out, "open-no-path", f.failed && f.value == 3);
  dos::disk_reset();
}

void check_video(OutFile& out) {
  bios::VideoMode m = bios::video_mode();
  out.text("VIDEO ").hex(m.mode, 2).put(' ').decimal(m.columns).put(' ').decimal(bios::text_rows());
  out.text(" PAGE ").decimal(m.page).text(" EGA ").decimal(bios::ega_present()).line();
  bios::Cursor was = bios::cursor(m.page);
  out.text("CURSOR ").hex(was.row, 2).put(' ').hex(was.column, 2).text(" SHAPE ");
  out.hex(was.start, 2).put(' ').hex(was.end, 2).line();
  bios::set_cursor_position(m.page, 3, 5);
  bios::set_cursor_shape(bios::kCursorHidden, 7);
  bios::Cursor now = bios::cursor(m.page);
  check(out, "cursor-set",
        now.row == 3 && now.column == 5 && now.start == bios::kCursorHidden && now.end == 7);
  bios::set_cursor_shape(was.start, was.end);
  bios::set_cursor_position(m.page, was.row, was.column);
  now = bios::cursor(m.page);
  check(out, "cursor-restored",
        now.row == was.row && now.column == was.column && now.start == was.start &&
            now.end == was.end);
}

void check_keyboard(OutFile& out) {
  bool enhanced = bios::enhanced_keyboard();
  out.text("KEYBOARD ").decimal(enhanced).line();
  while (bios::test_key(enhanced).ready) bios::read_key(enhanced);
  int stored = 0;
  while (stored < 20 && bios::store_key(static_cast<uint8_t>(0x10 + stored), 'a')) ++stored;
  out.text("BUFFER ").decimal(stored).line();
  check(out, "buffer-holds-15", stored == 15);
  bios::KeyTest first = bios::test_key(enhanced);
  check(out, "test-key", first.ready && first.key == 0x1061);
  bool order = true;
  for (int i = 0; i < stored; ++i)
    order = order && bios::read_key(enhanced) == ((0x10 + i) << 8 | 'a');
  check(out, "keys-in-order", order);
  check(out, "buffer-empty", !bios::test_key(enhanced).ready);
}

void check_handlers(OutFile& out) {
  dos::FarPtr old24 = dos::interrupt_vector(0x24);
  out.text("VECTOR24 ");
  report_far(out, old24);
  out.line();
  dos::install_critical_error_handler();
  dos::FarPtr ours{
      static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&dos::dos_critical_error_handler)),
      dos::own_segment()};
  bool taken = dos::interrupt_vector(0x24) == ours;
  dos::restore_critical_error_handler();
  check(out, "critical-handler", taken && dos::interrupt_vector(0x24) == old24);

  dos::FarPtr old0 = dos::interrupt_vector(0);
  dos::install_divide_error_handler([](uint16_t, uint16_t) {});
  taken = dos::interrupt_vector(0).segment == dos::own_segment();
  dos::restore_divide_error_handler();
  check(out, "divide-handler", taken && dos::interrupt_vector(0) == old0);
}

void services(OutFile& out) {
  check_start_state(out);
  check_settings(out);
  check_files(out);
  check_video(out);
  check_keyboard(out);
  check_handlers(out);
  dostest::check_memory_functions(out);
}

void tail(OutFile& out) {
  const char* t = dos::command_tail();
  out.text("LENGTH ").hex(dos::peek8(dos::own_segment(), 0x80), 2).line().text("TAIL");
  for (int i = 0; i < 127; ++i) {
    out.put(' ').hex(static_cast<uint8_t>(t[i]), 2);
    if (t[i] == '\r') break;
  }
  out.line();
}

void standard_input(OutFile& out, const char* max_word) {
  uint32_t max = 16;
  if (*max_word != '\0') dostest::parse_hex(max_word, max);
  dos::Result info = dos::device_information(0);
  out.text("DEVICE0 ").hex(info.value, 4).line();
  uint8_t bytes[256];
  uint32_t n = 0;
  bool end = false;
  while (n < max && n < sizeof bytes) {
    dos::Result r = dos::read(0, &bytes[n], 1);
    if (r.failed || r.value == 0) {
      end = !r.failed;
      break;
    }
    ++n;
  }
  out.text("BYTES ").decimal(n).text(end ? " END" : "").line().text("DATA");
  for (uint32_t i = 0; i < n; ++i) out.put(' ').hex(bytes[i], 2);
  out.line();
}

void keys(OutFile& out, const char* count_word) {
  uint32_t count = 1;
  if (*count_word != '\0') dostest::parse_hex(count_word, count);
  bool enhanced = bios::enhanced_keyboard();
  for (uint32_t i = 0; i < count; ++i) out.text("KEY ").hex(bios::read_key(enhanced), 4).line();
  int left = 0;
  while (bios::test_key(enhanced).ready) {
    bios::read_key(enhanced);
    ++left;
  }
  out.text("LEFT ").decimal(left).line();
}

void wait_key(OutFile& out) {
  uint16_t from = ticks();
  uint8_t c = dos::flush_and_read_key();
  uint16_t took = static_cast<uint16_t>(ticks() - from);
  out.text("WAIT ").hex(c, 2).text(" TICKS ").decimal(took).line();
}

// The file's size after a zero-byte write at offset 100 of a 1000-byte file.
void cut(OutFile& out, const char* name) {
  static uint8_t data[1000];
  dos::Result f = dos::create(name, 0);
  if (!check(out, "create", !f.failed)) return;
  dos::write(f.value, data, sizeof data);
  dos::close(f.value);
  f = dos::open(name, dos::kAccessWrite);
  if (!check(out, "open", !f.failed)) return;
  dos::seek(f.value, 100, dos::kSeekStart);
  dos::Result w = dos::write(f.value, data, 0);
  dos::SeekResult end = dos::seek(f.value, 0, dos::kSeekEnd);
  dos::close(f.value);
  f = dos::open(name, dos::kAccessRead);
  dos::SeekResult reopened = dos::seek(f.value, 0, dos::kSeekEnd);
  dos::close(f.value);
  out.text("ZERO-WRITE ").text(w.failed ? "ERROR " : "").hex(w.value, 4).line();
  out.text("SIZE ").decimal(end.position).text(" REOPENED ").decimal(reopened.position).line();
}

// DOS reports a full disk as a write that took fewer bytes than asked, with carry clear.
void fill(OutFile& out, const char* name, const char* first_word) {
  static uint8_t block[512];
  uint32_t first = 0;
  if (*first_word != '\0' && (!dostest::parse_hex(first_word, first) || first > sizeof block)) {
    first = 0;
  }
  dos::Result f = dos::create(name, 0);
  if (!check(out, "create", !f.failed)) return;
  if (first != 0) dos::write(f.value, block, static_cast<uint16_t>(first));
  uint32_t blocks = 0;
  dos::Result w;
  do {
    w = dos::write(f.value, block, sizeof block);
    if (!w.failed && w.value == sizeof block) ++blocks;
  } while (!w.failed && w.value == sizeof block && blocks < 0xFFFF);
  dos::SeekResult end = dos::seek(f.value, 0, dos::kSeekEnd);
  dos::Result closed = dos::close(f.value);
  out.text("BLOCKS ").decimal(blocks).text(" LAST ").text(w.failed ? "ERROR " : "");
  out.hex(w.value, 4).text(" SIZE ").decimal(end.position).line();
  check(out, "close", !closed.failed);
}

void critical(OutFile& out, const char* name, bool with_handler) {
  // The report stays in its buffer until the write below is over: I24.COM takes the next write
  // to any file, and the report's own is no test of the handler.
  out.text(with_handler ? "HANDLER OURS" : "HANDLER NONE").line();
  if (with_handler) dos::install_critical_error_handler();
  dos::Result f = dos::create(name, 0);
  if (!check(out, "create", !f.failed)) return;
  static const char data[] = "0123456789";
  dos::Result w = dos::write(f.value, data, 10);
  dos::ExtendedError e = dos::extended_error();
  dos::disk_reset();
  dos::close(f.value);
  if (with_handler) dos::restore_critical_error_handler();
  const volatile dos::CriticalErrorRecord& c = dos::dos_critical_error;
  out.text("WRITE ").text(w.failed ? "FAILED " : "DONE ").hex(w.value, 4).line();
  out.text("CRITICAL ").decimal(c.count).text(" FLAGS ").hex(c.flags, 2).text(" CODE ");
  out.hex(c.code, 2).text(" DRIVE ").hex(c.drive, 2).text(" ATTRIBUTES ");
  out.hex(c.device_attributes, 4).line();
  out.text("EXTENDED ").hex(e.code, 4).put(' ').hex(e.error_class, 2).put(' ').hex(e.action, 2);
  out.put(' ').hex(e.locus, 2).line();
}

// Kept out of line, so the fault lies inside this function's bytes.
[[gnu::noinline]] uint16_t divide(uint16_t a, uint16_t b) {
  return a / b;
}

OutFile* fault_report;

void on_fault(uint16_t segment, uint16_t offset) {
  OutFile& out = *fault_report;
  out.text("FAULT ").hex(segment, 4).put(':').hex(offset, 4).line();
  uintptr_t at = reinterpret_cast<uintptr_t>(&divide);
  check(out, "fault-in-divide", segment == dos::own_segment() && offset >= at && offset < at + 64);
  check(out, "fault-recorded", dos::dos_arithmetic_fault == dos::FarPtr{offset, segment});
  dos::FarPtr previous = dos::dos_divide_error_previous;
  dos::restore_divide_error_handler();
  check(out, "divide-handler-restored", dos::interrupt_vector(0) == previous);
  out.close();
  dos::terminate(0);
}

void divide_by_zero(OutFile& out) {
  fault_report = &out;
  dos::install_divide_error_handler(on_fault);
  volatile uint16_t zero = 0;
  uint16_t quotient = divide(7, zero);
  out.text("QUOTIENT ").decimal(quotient).line();  // only if the hook failed
}

void set_mode(const char* mode_word, const char* rows_word) {
  uint32_t mode = 3;
  dostest::parse_hex(mode_word, mode);
  bios::set_video_mode(static_cast<uint8_t>(mode));
  if (dostest::same_word(rows_word, "50")) {
    uint16_t ax = 0x1112;  // load the 8x8 font: 50 rows on a VGA, 43 on an EGA
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp" : "+a"(ax) : "b"(0) : "memory");
  }
}

// Rows 0 to 2 hold LINE0 to LINE2 in 1Eh, the bottom row BOTTOM in 4Fh, XXX in 2Ah on row 10;
// then the rows above the bottom one scroll up by one in 17h: LINE1 ends on row 0, XXX on
// row 9, and the row above the bottom one is blank in 17h. The cursor ends at row 5, column 7,
// in the shape 20h 07h (hidden).
void screen() {
  bios::VideoMode m = bios::video_mode();
  uint8_t rows = bios::text_rows(), last = static_cast<uint8_t>(m.columns - 1);
  bios::scroll_up(0, 0x07, 0, 0, static_cast<uint8_t>(rows - 1), last);
  for (uint8_t row = 0; row < 3; ++row) {
    const char text[] = {'L', 'I', 'N', 'E', static_cast<char>('0' + row)};
    for (uint8_t col = 0; col < 5; ++col) bios::write_cells(m.page, row, col, text[col], 0x1E, 1);
  }
  const char bottom[] = "BOTTOM";
  for (uint8_t col = 0; col < 6; ++col) {
    bios::write_cells(m.page, static_cast<uint8_t>(rows - 1), col, bottom[col], 0x4F, 1);
  }
  bios::write_cells(m.page, 10, 0, 'X', 0x2A, 3);
  bios::scroll_up(1, 0x17, 0, 0, static_cast<uint8_t>(rows - 2), last);
  bios::set_cursor_position(m.page, 5, 7);
  bios::set_cursor_shape(bios::kCursorHidden, 7);
}

}  // namespace

// The byte that FILL leaves, and that STACK looks for.
constexpr uint8_t kFillByte = 0xA5;

// Parses FROM and TO (hexadecimal offsets in the own segment); false unless FROM < TO and the
// range lies past this program's block and the free block's header after it.
bool memory_range(const char* from_word, const char* to_word, uint16_t& from, uint16_t& to) {
  uint32_t a = 0, b = 0;
  if (!dostest::parse_hex(from_word, a) || !dostest::parse_hex(to_word, b)) return false;
  const uint32_t past_block = (reinterpret_cast<uintptr_t>(__memory_paragraphs) + 1) * 16;
  if (a < past_block || a >= b || b > 0xFFF0) return false;
  from = static_cast<uint16_t>(a);
  to = static_cast<uint16_t>(b);
  return true;
}

// Fills memory that DOS gives the next program of the batch, loaded where this one was, so
// that STACK can later tell how deep that program's stack went.
void fill_above(const char* from_word, const char* to_word) {
  uint16_t from, to;
  if (!memory_range(from_word, to_word, from, to)) dos::terminate(2);
  for (uint32_t at = from; at < to; ++at)
    dos::poke8(dos::own_segment(), static_cast<uint16_t>(at), kFillByte);
}

// One line each: SEGMENT ssss, BREAK b, OUTPUT dddd (standard output's device information),
// FREE pppp (paragraphs), then VECTOR nn ssss:oooo.
void snapshot(OutFile& out) {
  out.text("SEGMENT ").hex(dos::own_segment(), 4).line();
  out.text("BREAK ").decimal(dos::break_checking() ? 1 : 0).line();
  out.text("OUTPUT ").hex(dos::device_information(1).value, 4).line();
  uint16_t ax = 0x4800, bx = 0xFFFF;  // more than there is: BX becomes the largest block
  asm volatile(TIERSYNC_INT(0x21) : "+a"(ax), "+b"(bx) : : "ecx", "edx", "esi", "edi", "cc");
  out.text("FREE ").hex(bx, 4).line();
  for (uint16_t n = 0; n < 256; ++n) {
    dos::FarPtr v;
    dos::far_read({static_cast<uint16_t>(n * 4), 0}, &v, sizeof v);
    out.text("VECTOR ").hex(n, 2).put(' ');
    report_far(out, v);
    out.line();
  }
}

// How many bytes below TO the program before this one changed: its stack's deepest use,
// when FILL ran before it and TO is its stack's top.
void stack_used(OutFile& out, const char* from_word, const char* to_word) {
  uint16_t from, to;
  if (!memory_range(from_word, to_word, from, to)) {
    out.text("FAIL bad range").line();
    return;
  }
  uint32_t lowest = to;
  for (uint32_t at = from; at < to; ++at) {
    if (dos::peek8(dos::own_segment(), static_cast<uint16_t>(at)) != kFillByte) {
      lowest = at;
      break;
    }
  }
  out.text("STACK USED ").decimal(to - lowest).text(" OF ").decimal(to - from).line();
}

int main(int, char**) {
  dostest::Words words;
  const char* task = words[0];
  if (dostest::same_word(task, "MODE")) {
    set_mode(words[1], words[2]);
    dos::terminate(0);
  }
  if (dostest::same_word(task, "BREAK")) {
    dos::set_break_checking(dostest::same_word(words[1], "1"));
    dos::terminate(0);
  }
  if (dostest::same_word(task, "SCREEN")) {
    screen();
    dos::terminate(0);
  }
  if (dostest::same_word(task, "FILL")) {
    fill_above(words[1], words[2]);
    dos::terminate(0);
  }
  if (dostest::same_word(task, "SHAPE")) {
    uint32_t start = 0, end = 0;
    if (!dostest::parse_hex(words[1], start) || !dostest::parse_hex(words[2], end)) {
      dos::terminate(2);
    }
    bios::set_cursor_shape(static_cast<uint8_t>(start), static_cast<uint8_t>(end));
    dos::terminate(0);
  }
  OutFile out(words[1]);
  if (!out.ok()) dos::terminate(3);
  if (dostest::same_word(task, "SERVICES")) {
    services(out);
  } else if (dostest::same_word(task, "TAIL")) {
    tail(out);
  } else if (dostest::same_word(task, "STDIN")) {
    standard_input(out, words[2]);
  } else if (dostest::same_word(task, "KEY")) {
    keys(out, words[2]);
  } else if (dostest::same_word(task, "WAIT")) {
    wait_key(out);
  } else if (dostest::same_word(task, "CUT")) {
    cut(out, words[2]);
  } else if (dostest::same_word(task, "FULL")) {
    fill(out, words[2], words[3]);
  } else if (dostest::same_word(task, "CRIT")) {
    critical(out, words[2], !dostest::same_word(words[3], "NONE"));
  } else if (dostest::same_word(task, "STACK")) {
    stack_used(out, words[2], words[3]);
  } else if (dostest::same_word(task, "STATE")) {
    // A program started next is loaded where the one before it was: its segment is theirs.
    out.text("SEGMENT ").hex(dos::own_segment(), 4).text(" BREAK ");
    out.decimal(dos::break_checking() ? 1 : 0).line();
  } else if (dostest::same_word(task, "SNAPSHOT")) {
    snapshot(out);
  } else if (dostest::same_word(task, "DIV")) {
    divide_by_zero(out);
  } else {
    out.text("FAIL unknown task ").text(task).line();
  }
  out.close();
  dos::terminate(0);
}
