// The failure kind that an errno value stands for.
#pragma once

#include "host/seam/system.hpp"

namespace host::posix {

// Looks the value up in the one table of this host; a value it lacks is a path or file access
// failure.
FailureKind kind_of_errno(int err);

}  // namespace host::posix
