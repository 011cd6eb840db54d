// The keyboard on the Windows console, for the host's start.
#pragma once

#include "host/seam/keyboard.hpp"
#include "host/seam/system.hpp"

namespace host::win32 {

// The console input in as the keyboard: its key events judged as keystrokes.
Keyboard& start_keyboard(Handle in);

}  // namespace host::win32
