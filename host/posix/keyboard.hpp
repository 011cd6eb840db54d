// The keyboard on a VT terminal, for the host's start.
#pragma once

#include "host/seam/keyboard.hpp"
#include "host/seam/system.hpp"

namespace host::posix {

// The terminal on in as the keyboard: its bytes decoded into keystrokes.
Keyboard& start_keyboard(System& sys, Handle in);

}  // namespace host::posix
