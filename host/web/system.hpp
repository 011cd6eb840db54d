// The web host's file calls, for the host's start.
#pragma once

#include "host/seam/system.hpp"

namespace web {

// The file calls over the folder that the operator chose, through the page's script.
host::System& system();

}  // namespace web
