// Fuzzes the field reader and record loop: the list must equal the reference reading.
// The first byte picks the answer and the size of each read: whole 512-byte blocks, as a file
// gives them, when its top bit is set, else 1 to 64 bytes.
#include <cstdint>
#include <cstdlib>

#include "convert_once.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool batch_limits = (data[0] & 1) != 0;
  const std::size_t chunk = (data[0] & 0x80) != 0 ? 512 : 1 + ((data[0] >> 1) & 0x3f);
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const reference::ListResult got = testing_support::convert_once(input, batch_limits, chunk);
  const reference::ListResult want = reference::reference_list(input, batch_limits);
  if (got.list != want.list || got.failed != want.failed) std::abort();
  return 0;
}
