// Judging a DOS file call: the critical-error record first, then the error code, which DOS 3
// and later explain further through AH=59h.
#include "host/dos/io.hpp"

#include "host/dos/critical_error.hpp"
#include "host/dos/failure_codes.hpp"
#include "host/dos/far_memory.hpp"

namespace dos {
namespace {

// DOS 3.0 and later explain an error by AH=59h; DOS 2.x has only the code in AX.
uint16_t error_code(uint16_t ax) {
  return version().major >= 3 ? extended_error().code : ax;
}

core::FailureKind critical_failure() {
  const uint8_t code = dos_critical_error.code;
  const core::FailureKind kind =
      kind_of_critical(code, dos_critical_error.flags, dos_critical_error.device_attributes);
  if (code == kWriteProtected) disk_reset();
  clear_critical_error();
  return kind;
}

}  // namespace

void begin_call() {
  if (dos_critical_error.count != 0) clear_critical_error();
}

std::optional<core::FailureKind> failure_of(const Result& result) {
  if (dos_critical_error.count != 0) return critical_failure();
  if (!result.failed) return std::nullopt;
  return kind_of_error(error_code(result.value));
}

uint32_t address_of(uint16_t site) {
  if (site == 0) return 0;
  return (static_cast<uint32_t>(own_segment()) << 16) | site;
}

bool is_character_device(uint16_t handle) {
  const Result info = device_information(handle);
  return !info.failed && (info.value & kDeviceIsCharacter) != 0;
}

bool is_console(uint16_t handle) {
  const Result info = device_information(handle);
  return !info.failed && (info.value & kDeviceIsCharacter) != 0 &&
         (info.value & (kDeviceConsoleInput | kDeviceConsoleOutput)) != 0;
}

}  // namespace dos
