// Ctrl-C and Ctrl-Break held by the tool for its whole run (break_handler.S): neither ever
// ends it through DOS, on any path, and every end gives both back with no break left pending.
#pragma once

// Defined in break_handler.S. start.S takes both vectors before the first DOS call.
extern "C" void dos_take_breaks();
// INT 1Bh back, at an end by AH=4Ch or INT 20h; DOS puts INT 23h back from the PSP then.
extern "C" void dos_give_back_ctrl_break();
// Both back, for a fault that another handler takes on.
extern "C" void dos_give_back_breaks();
