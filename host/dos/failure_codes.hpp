// The failure kinds that DOS's errors stand for: one table for the error codes of the file
// calls, one for the critical device errors that the INT 24h handler records.
#pragma once

#include <stdint.h>

#include "core/failure.hpp"
#include "host/dos/critical_error.hpp"

namespace dos {

// The kind of a DOS error code (extended error codes include the basic ones); a code the
// table lacks is a refusal of the system (Path/File access error).
core::FailureKind kind_of_error(uint16_t code);

// The kind of a critical error as the handler recorded it, by the first row that fits:
// sharing or lock violation and write protection are refused, then unknown unit, out of
// paper, write fault, and the disk's and the character device's own rows.
core::FailureKind kind_of_critical(uint8_t code, uint8_t flags, uint16_t device_attributes);

}  // namespace dos
