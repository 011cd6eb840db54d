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
  // Waits for one key. The core reads keys only at the batch-limit question, where it drops
  // every key but Y, y, N and n and takes the end of input for no answer, and at the key wait
  // after a report, where any key or the end will do. A failure ends the run.
  virtual KeyRead read_key() = 0;
  // Throws away every key that waits in the console's input. The core calls it after the
  // pause before the key wait, so keys already on their way are not taken for the answer.
  virtual void discard_waiting() = 0;

 protected:
  ~Keyboard() = default;
};

}  // namespace host
