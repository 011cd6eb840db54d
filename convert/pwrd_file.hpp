// The PWRD file as the field reader's byte source: opened read-only, read in 512-byte blocks.
#pragma once

#include <sys/stat.h>

#include <string>

#include "convert/field_reader.hpp"
#include "host/system.hpp"

namespace convert {

class PwrdFile final : public ByteSource {
 public:
  explicit PwrdFile(host::System& sys) : sys_(sys) {}
  PwrdFile(const PwrdFile&) = delete;
  PwrdFile& operator=(const PwrdFile&) = delete;

  // Opens the file read-only. A directory, or anything that cannot be opened, fails.
  void open(const std::string& path);
  bool is_open() const { return fd_ >= 0; }
  // Device and inode of the open file, for the same-file guard.
  const struct stat& identity() const { return st_; }

  std::size_t read_block(std::uint8_t* buf, std::size_t cap) override;
  void close();

 private:
  host::System& sys_;
  int fd_ = -1;
  struct stat st_ {};
};

}  // namespace convert
