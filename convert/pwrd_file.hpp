// The PWRD file as the field reader's byte source: opened read-only, read in 512-byte blocks.
#pragma once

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
  bool is_open() const { return handle_ != host::kNoHandle; }
  // How the host knows the open file, for the same-file guard.
  const host::FileId& identity() const { return id_; }

  std::size_t read_block(std::uint8_t* buf, std::size_t cap) override;
  void close();

 private:
  host::System& sys_;
  host::Handle handle_ = host::kNoHandle;
  host::FileId id_;
};

}  // namespace convert
