// The one failure path.
#include "convert/trap.hpp"

namespace convert {
namespace {

Trap* g_trap = nullptr;

}  // namespace

void install_trap(Trap* trap) {
  g_trap = trap;
}

void signal_failure(host::FailureKind kind, host::Site site) {
  // A failure with no trap to take it is a fault of the program itself.
  if (g_trap == nullptr) __builtin_trap();
  g_trap->take(host::Failure{kind, site});
  // cppcheck-suppress unreachableCode
  __builtin_unreachable();  // take never returns; the call through the interface hides it
}

}  // namespace convert
