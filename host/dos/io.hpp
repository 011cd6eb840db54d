// A DOS file call judged once it has returned: the critical error that the INT 24h handler
// recorded during it, else the call's own error code, as a failure kind; and the address of
// the call for the last-resort report.
#pragma once

#include <stdint.h>

#include <optional>

#include "core/failure.hpp"
#include "host/dos/dos_services.hpp"

namespace dos {

// Forgets any earlier critical error; called before each file call.
void begin_call();

// The failure that the call stands for, or none. A critical error counts even when the call
// returned as if it had worked (the handler answered ignore). After a write-protect error the
// disk buffers are reset.
std::optional<core::FailureKind> failure_of(const Result& result);

// The call's address as segment * 65536 + offset, or 0 when the call has no site.
uint32_t address_of(uint16_t site);

// Whether the handle is a character device (device information bit 7).
bool is_character_device(uint16_t handle);

// Whether the handle is the console: a character device that is console input or output.
bool is_console(uint16_t handle);

}  // namespace dos
