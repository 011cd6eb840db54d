// The PWRD file as the field reader's byte source: opened read-only, read in 512-byte blocks.
#pragma once

#include <optional>

#include "convert/field_reader.hpp"
#include "core/failure.hpp"
#include "host/seam/system.hpp"

namespace convert {

class PwrdFile final : public ByteSource {
 public:
  explicit PwrdFile(host::System& sys) : sys_(sys) {}
  PwrdFile(const PwrdFile&) = delete;
  PwrdFile& operator=(const PwrdFile&) = delete;

  // Opens the file read-only. A device or a directory, or anything that cannot be opened,
  // fails.
  void open(const char* path);
  host::Handle handle() const { return handle_; }

  std::size_t read_block(std::uint8_t* buf, std::size_t cap) override;
  // Closes the file, and gives the close's failure.
  std::optional<core::Failure> close();

 private:
  host::System& sys_;
  host::Handle handle_ = host::kNoHandle;
};

}  // namespace convert
