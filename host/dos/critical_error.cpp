// Installs and restores the INT 24h handler of critical_error.S.
#include "host/dos/critical_error.hpp"

#include "host/dos/dos_services.hpp"

namespace dos {
namespace {

constexpr uint8_t kCriticalErrorVector = 0x24;
FarPtr previous_handler;
bool installed = false;

}  // namespace

void install_critical_error_handler() {
  // A second pass would save this program's own handler as the previous one, and the restore would
  // then leave INT 24h pointing at it.
  if (installed) return;
  previous_handler = interrupt_vector(kCriticalErrorVector);
  // Cleared while the old handler still has the vector, so the new one starts counting from 0.
  clear_critical_error();
  set_interrupt_vector(
      kCriticalErrorVector,
      {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&dos_critical_error_handler)),
       own_segment()});
  installed = true;
}

void restore_critical_error_handler() {
  // Without an install, previous_handler is still 0:0, which must not reach the interrupt table.
  if (!installed) return;
  set_interrupt_vector(kCriticalErrorVector, previous_handler);
  installed = false;
}

void clear_critical_error() {
  dos_critical_error.count = 0;
  dos_critical_error.flags = 0;
  dos_critical_error.code = 0;
  dos_critical_error.drive = 0;
  dos_critical_error.device_attributes = 0;
}

}  // namespace dos
