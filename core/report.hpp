// The last-resort report: the text it shows for each failure kind, its line for a failure,
// the words of its key wait, and which kinds the error trap may take at all. Pure, in fixed
// storage, so that a host may make the report before anything else exists (a start with too
// little memory).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/failure.hpp"

namespace core {

inline constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
// Pause before the key wait of a last-resort report, so keys already on their way are
// discarded rather than taken as the answer to it: a length in the host's pause units, about
// 200 ms where the host has a clock (Process::pause says what a unit is).
inline constexpr int kKeyWaitPause = 200;

std::string_view failure_text(FailureKind kind);

// Two kinds are never trapped: they always go to the last-resort report.
constexpr bool is_trappable(FailureKind kind) {
  return kind != FailureKind::kStringSpaceCorrupt && kind != FailureKind::kOutOfStackSpace;
}

// Room for a last-resort report's line: a failure's text and the fixed words around it; a
// longer line is cut at this length.
inline constexpr std::size_t kReportLineBytes = 96;

// The last-resort report's line for a failure, without the CR LF around it: the kind's text,
// the fixed words, and the site as SSSS:OOOO.
struct ReportLine {
  std::array<char, kReportLineBytes> bytes{};
  std::size_t size = 0;
  std::string_view view() const { return {bytes.data(), size}; }
};
ReportLine report_line(Failure failure);

}  // namespace core
