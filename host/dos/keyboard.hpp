// The keyboard on DOS, for the host's start.
#pragma once

#include "host/seam/keyboard.hpp"

namespace dos {

// The BIOS keyboard, for a standard input that is the console.
host::Keyboard& start_keyboard();

}  // namespace dos
