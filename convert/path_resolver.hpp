// Finding the file that the operator named: the command text, as spelled, resolved by the
// host's own naming rules into the name it opens.
#pragma once

#include <string_view>

#include "host/seam/path.hpp"
#include "host/seam/system.hpp"

namespace convert {

inline constexpr std::string_view kListName = "LEVELLIM.LST";

// Resolves the command text, given as the operator spelled it (typed; the command text is
// the same bytes upper-cased). too_long: the text was longer than the host's limit, so it
// names no file the host can open. A failure of the resolution is a failure of the opening;
// a path is never cut to a shorter one.
void resolve_path(host::System& sys, std::string_view typed, bool too_long, host::Path& out);

}  // namespace convert
