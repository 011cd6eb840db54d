// The list writer: LEVELLIM.LST, written through a 512-byte buffer in whole blocks while the
// conversion runs, the rest at the close. An old file is cut only when the first block or
// the close is due, so it keeps its contents until then.
#pragma once

#include <cstddef>
#include <string_view>

#include "host/system.hpp"

namespace convert {

inline constexpr const char* kListName = "LEVELLIM.LST";

class ListWriter {
 public:
  static constexpr std::size_t kBlockSize = 512;

  explicit ListWriter(host::System& sys) : sys_(sys) {}
  ListWriter(const ListWriter&) = delete;
  ListWriter& operator=(const ListWriter&) = delete;

  // Opens the list for writing, creating it if needed, and notes a pending cut.
  void open(const char* path);
  bool is_open() const { return fd_ >= 0; }

  // Stores the line and CR LF. A full buffer is written out as one block first.
  void write_line(std::string_view line);

  // Makes a pending cut, writes what the buffer holds and closes the file. The file is given
  // up before any of this, so a failure here never leaves it open.
  void close();

 private:
  void put(const char* bytes, std::size_t n);
  void write_out(int fd);
  void cut(int fd);

  host::System& sys_;
  int fd_ = -1;
  bool regular_ = false;  // only a regular file can be cut
  bool cut_pending_ = false;
  char buffer_[kBlockSize] = {};
  std::size_t used_ = 0;
};

}  // namespace convert
