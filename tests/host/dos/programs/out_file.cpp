// Buffered text output to a DOS handle for the test programs.
#include "tests/host/dos/programs/out_file.hpp"

#include "host/dos/dos_services.hpp"

namespace dostest {

OutFile::OutFile(const char* name) {
  dos::Result created = dos::create(name, 0);
  ok_ = !created.failed;
  handle_ = created.value;
  owned_ = ok_;
}

OutFile& OutFile::put(char c) {
  // Emptying the full buffer before the store keeps the index below 512.
  if (used_ == sizeof buffer_) flush();
  buffer_[used_++] = c;
  return *this;
}

OutFile& OutFile::text(const char* s) {
  while (*s != '\0') put(*s++);
  return *this;
}

OutFile& OutFile::hex(uint32_t value, int digits) {
  // Four digits start at shift 12, so 0x1F gives 001F; digits above those asked for are dropped.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    put("0123456789ABCDEF"[(value >> shift) & 0xF]);
  return *this;
}

OutFile& OutFile::decimal(uint32_t value) {
  // Ten digits hold the largest value, 4294967295; they come out lowest first.
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) put(digits[--n]);
  return *this;
}

OutFile& OutFile::line() {
  return put('\r').put('\n');
}

void OutFile::flush() {
  if (ok_ && used_ != 0) {
    dos::Result written = dos::write(handle_, buffer_, used_);
    // A full disk shows only as a short count, without an error.
    if (written.failed || written.value != used_) ok_ = false;
  }
  // Emptied even after a failure, so put() still has room.
  used_ = 0;
}

void OutFile::close() {
  flush();
  if (owned_) dos::close(handle_);
  // Keeps the destructor from closing the handle again after an explicit close().
  owned_ = false;
}

}  // namespace dostest
