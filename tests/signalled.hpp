// A signalled failure as a test observes it: a trap of the test's own turns it into an
// exception, which passes through the core's frames (the core itself has no throw and no
// catch). No test framework is needed, so the fuzz harnesses use it too.
#pragma once

#include <optional>

#include "core/failure.hpp"

namespace testing_support {

struct Signalled {
  core::Failure failure;
};

class ThrowingTrap final : public core::Trap {
 public:
  [[noreturn]] void fail(core::Failure failure) override { throw Signalled{failure}; }
};

// Installs a ThrowingTrap for its lifetime.
class TrapScope {
 public:
  TrapScope() { core::install_trap(&trap_); }
  ~TrapScope() { core::install_trap(nullptr); }
  TrapScope(const TrapScope&) = delete;
  TrapScope& operator=(const TrapScope&) = delete;

 private:
  ThrowingTrap trap_;
};

// Runs fn, and gives the failure that it signalled, or nothing when it returned.
template <typename Fn>
std::optional<core::Failure> failure_of(Fn&& fn) {
  TrapScope scope;
  try {
    fn();
  } catch (const Signalled& s) {
    return s.failure;
  }
  return std::nullopt;
}

template <typename Fn>
std::optional<core::FailureKind> failure_kind_of(Fn&& fn) {
  const std::optional<core::Failure> f = failure_of(fn);
  if (!f) return std::nullopt;
  return f->kind;
}

}  // namespace testing_support
