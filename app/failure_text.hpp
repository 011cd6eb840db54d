// The texts that the last-resort report shows for each failure kind, and which kinds the
// error trap may take at all.
#pragma once

#include <string_view>

#include "core/failure.hpp"

namespace app {

std::string_view failure_text(core::FailureKind kind);

// Two kinds are never trapped: they always go to the last-resort report.
constexpr bool is_trappable(core::FailureKind kind) {
  return kind != core::FailureKind::kStringSpaceCorrupt &&
         kind != core::FailureKind::kOutOfStackSpace;
}

}  // namespace app
