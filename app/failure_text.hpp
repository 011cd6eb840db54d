// The texts that the last-resort report shows for each failure kind, and which kinds the
// error trap may take at all.
#pragma once

#include <string_view>

#include "host/failure.hpp"

namespace app {

std::string_view failure_text(host::FailureKind kind);

// Two kinds are never trapped: they always go to the last-resort report.
constexpr bool is_trappable(host::FailureKind kind) {
  return kind != host::FailureKind::kStringSpaceCorrupt &&
         kind != host::FailureKind::kOutOfStackSpace;
}

}  // namespace app
