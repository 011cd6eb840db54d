// What the DOS host's other parts need of its screen beyond the seam.
#pragma once

namespace dos {

// Shows the cursor again in its start-up shape, if the screen was taken; for the
// arithmetic-fault handler, which ends the process without the ending.
void hand_back_screen();

}  // namespace dos
