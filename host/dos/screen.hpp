// The screen on DOS: for the host's start, and what its other parts need beyond the seam.
#pragma once

#include "host/seam/screen.hpp"

namespace dos {

// Learns the video mode, its size, page and cursor shape; the screen is taken at its first
// operation.
host::Screen& start_screen();

// Shows the cursor again in its start-up shape, if the screen was taken; for the
// arithmetic-fault handler, which ends the process without the ending.
void hand_back_screen();

}  // namespace dos
