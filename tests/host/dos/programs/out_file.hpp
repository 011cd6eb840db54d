// Text output of the DOS test programs: bytes collected in a buffer and written to a DOS handle
// (a report file, or standard output) in one piece at flush.
#pragma once

#include <stdint.h>

namespace dostest {

class OutFile {
 public:
  // Creates (or cuts) the named file; ok() tells whether that worked.
  explicit OutFile(const char* name);
  // Standard output, or another handle that is already open.
  explicit OutFile(uint16_t handle) : handle_(handle), owned_(false) {}
  ~OutFile() { close(); }
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  bool ok() const { return ok_; }
  OutFile& put(char c);
  OutFile& text(const char* s);
  OutFile& hex(uint32_t value, int digits);
  OutFile& decimal(uint32_t value);
  OutFile& line();  // CR LF
  void flush();
  void close();

 private:
  uint16_t handle_ = 0;
  bool owned_ = true;
  bool ok_ = true;
  uint16_t used_ = 0;
  char buffer_[512];
};

}  // namespace dostest
