// The Windows host's file calls, for the host's start and for its own tests.
#pragma once

#include "host/seam/system.hpp"

namespace host::win32 {

System& system();

}  // namespace host::win32
