// The web host's pieces, for the host's start (start.cpp).
#pragma once

#include "host/seam/keyboard.hpp"
#include "host/seam/process.hpp"
#include "host/seam/screen.hpp"
#include "host/seam/system.hpp"

namespace web {

// The file calls over the folder that the operator chose, through the page's script.
host::System& system();
// The grid of 80 x 25 cells on the page.
host::Screen& screen();
// The page's key events, as single keystrokes.
host::Keyboard& keyboard();
// The page's run: its pause and its end; a page has no requests to end.
host::Process& process();

}  // namespace web
