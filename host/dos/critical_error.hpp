// The critical-error handler (INT 24h): it answers every device error with "fail", so DOS never
// asks Abort, Retry, Fail, and records what happened for the call's caller to read. The DOS call
// in progress then returns with carry set. Where the flags allow no fail (DOS 2.x, or an error
// that DOS 3 or later would turn from fail into abort), it answers "ignore": the call then
// returns as if it had worked, and only the record tells of the error.
#pragma once

#include <stdint.h>

#include "host/dos/far_memory.hpp"

namespace dos {

// Filled in by the handler (critical_error.S; the field offsets are fixed there).
struct CriticalErrorRecord {
  uint8_t count;               // INT 24h calls since the last clear, stopping at 255
  uint8_t flags;               // AH: bit 7 not a disk read/write, bit 0 a write, bits 3 to 5
                               // fail, retry and ignore allowed
  uint8_t code;                // DI's low byte: 0 write-protected, 1 unknown unit, 2 drive
                               // not ready, 7 unknown media, 9 out of paper, 0Ah write fault...
  uint8_t drive;               // AL: 0 is A:, for a disk error
  uint16_t device_attributes;  // word 4 of the device header at BP:SI: bit 15 a character device
};

inline constexpr uint8_t kCriticalNotDisk = 0x80;     // flags: a character device, or a bad FAT
inline constexpr uint16_t kCharacterDevice = 0x8000;  // device_attributes
// code: a write-protected disk, which io.cpp resets
inline constexpr uint8_t kWriteProtected = 0x00;

// Defined, in zeros, by critical_error.S. clang-tidy 14 takes a declaration without an
// initializer for a dynamic initialization, hence the NOLINT.
// NOLINTNEXTLINE(bugprone-dynamic-static-initializers)
extern "C" volatile CriticalErrorRecord dos_critical_error;
// The INT 24h entry; not for calling from C++.
extern "C" void dos_critical_error_handler();

// Takes INT 24h, keeping the vector it replaces for restore_critical_error_handler().
void install_critical_error_handler();
void restore_critical_error_handler();
// Forgets what the handler recorded, before a call whose errors are to be told apart.
void clear_critical_error();

}  // namespace dos
