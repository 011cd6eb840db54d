// The POSIX host's file calls, for the host's start and for its own tests.
#pragma once

#include "host/seam/system.hpp"

namespace host::posix {

System& system();

}  // namespace host::posix
