// Installs and restores the INT 0 handler of divide_error.S.
#include "host/dos/divide_error.hpp"

#include "host/dos/dos_services.hpp"

extern "C" {
// Read by divide_error.S.
dos::ArithmeticFaultHook dos_divide_error_hook;
dos::FarPtr dos_divide_error_previous;
}

namespace dos {
namespace {

constexpr uint8_t kDivideErrorVector = 0x00;
bool installed = false;

}  // namespace

void install_divide_error_handler(ArithmeticFaultHook hook) {
  // Only the first call saves and takes the vector; a later one just swaps the hook, so the saved
  // vector never becomes this handler itself.
  if (!installed) {
    dos_divide_error_previous = interrupt_vector(kDivideErrorVector);
    set_interrupt_vector(
        kDivideErrorVector,
        {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&dos_divide_error_handler)),
         own_segment()});
    installed = true;
  }
  // Set last: a fault before this line finds no hook and goes to the previous vector, which is
  // already saved.
  dos_divide_error_hook = hook;
}

void restore_divide_error_handler() {
  if (!installed) return;
  set_interrupt_vector(kDivideErrorVector, dos_divide_error_previous);
  dos_divide_error_hook = nullptr;
  installed = false;
}

}  // namespace dos
