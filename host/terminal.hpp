// The terminal: the screen behind standard output (or the controlling terminal when standard
// output is redirected) and the keyboard's single-key mode. One buffered writer serves it.
#pragma once

#include <string_view>

namespace host {

struct ScreenSize {
  int rows;
  int cols;
};

// Finds the screen, learns its size, saves the terminal settings and switches the keyboard's
// terminal to single-key mode, without discarding keys typed ahead. With
// controlling_terminal off, redirected output means there is no screen at all.
void terminal_start(bool stdin_is_tty, bool stdout_is_tty, bool controlling_terminal = true);

// Whether there is a screen to draw on at all.
bool screen_present();

// The size learnt at start-up; 80 x 25 when it is unknown.
ScreenSize screen_size();

// Queues bytes for the screen.
void screen_put(std::string_view bytes);

// Sends what is queued. A refused write signals a failure, once; the screen is then given up.
void screen_flush();

// Hands the terminal back: whole-screen scroll region, default rendition, cursor shown where
// output stopped, and the settings saved at start-up. Safe to call more than once.
void terminal_stop();

// The terminal whose settings the run changed, or -1.
int terminal_mode_fd();

// Async-signal-safe pieces for the signal handlers.
void terminal_emergency_restore();
void terminal_reapply_mode();

}  // namespace host
