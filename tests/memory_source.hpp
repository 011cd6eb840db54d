// A byte source over a string, handing out at most chunk bytes a read, so that tests can
// put block boundaries anywhere.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "convert/field_reader.hpp"

namespace testing_support {

class MemorySource : public convert::ByteSource {
 public:
  explicit MemorySource(std::string bytes, std::size_t chunk = 512)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  std::size_t read_block(std::uint8_t* buf, std::size_t cap) override {
    const std::size_t n = std::min({cap, chunk_, bytes_.size() - pos_});
    std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    ++reads;
    return n;
  }
  std::size_t consumed() const { return pos_; }
  int reads = 0;

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
};

// The next field's value, kept in room enough for any field.
inline std::string_view read_value(convert::FieldReader& reader) {
  static char room[convert::FieldReader::kMaxCollected + 1];
  return reader.next_value({room, sizeof room}).view();
}

}  // namespace testing_support
