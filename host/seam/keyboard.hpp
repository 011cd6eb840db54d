// Reading one key: keystrokes from the console, or single bytes from redirected input.
#pragma once

#include <cstdint>
#include <optional>

#include "core/failure.hpp"

namespace host {

using core::FailureKind;

// What one key wait gave: a keystroke's byte (0x00 for keys without a character), the end
// of input (neither set; the console reports no end unless it has gone away), or the failure
// that cut the wait short (kEndRequested).
struct KeyRead {
  std::optional<std::uint8_t> byte;
  std::optional<core::FailureKind> failure;
};

class Keyboard {
 public:
  virtual KeyRead read_key() = 0;
  // Throws away every key that waits in the console's input.
  virtual void discard_waiting() = 0;

 protected:
  ~Keyboard() = default;
};

}  // namespace host
