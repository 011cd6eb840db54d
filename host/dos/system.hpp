// The DOS host's file calls, for the host's start.
#pragma once

#include "host/seam/system.hpp"

namespace dos {

host::System& system();

}  // namespace dos
