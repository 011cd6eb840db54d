// The keyboard on the page, for the host's start.
#pragma once

#include "host/seam/keyboard.hpp"

namespace web {

// The page's key events, as single keystrokes.
host::Keyboard& keyboard();

}  // namespace web
