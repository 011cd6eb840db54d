// The DOS process's pieces that its start-up failure shares with the run.
#pragma once

namespace dos {

// DOS 1.x ends at once and silently; a DOS older than 2.10 says so and ends. Neither clears
// the screen.
void test_version();

// Passes of idle steps, as many as asked; how long a pass takes depends on the processor.
void idle(int passes);

}  // namespace dos
