// The screen on the page, for the host's start.
#pragma once

#include "host/seam/screen.hpp"

namespace web {

// The grid of 80 x 25 cells on the page.
host::Screen& screen();

}  // namespace web
