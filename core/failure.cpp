// The one failure path.
#include "core/failure.hpp"

namespace core {
namespace {

Trap* g_trap = nullptr;

}  // namespace

void install_trap(Trap* trap) {
  g_trap = trap;
}

void signal_failure(FailureKind kind, Site site) {
  // A failure with no trap to take it is a fault of the program itself.
  if (g_trap == nullptr) __builtin_trap();
  g_trap->fail(Failure{kind, site});
  // cppcheck-suppress unreachableCode
  __builtin_unreachable();  // fail never returns; the call through the interface hides it
}

}  // namespace core
