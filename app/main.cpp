// tiersync: converts a host system's PWRD file into LEVELLIM.LST, the level-limit list.
#include "app/run.hpp"
#include "host/keyboard.hpp"
#include "host/process.hpp"
#include "host/screen.hpp"
#include "host/system.hpp"

int main(int argc, char** argv) {
  // The outside events are taken, and the console set to single keys, before the first screen
  // operation, so type-ahead is neither echoed nor lost.
  host::keep_standard_streams();
  host::Process& process = host::start_process();
  const host::ConsoleStreams streams = host::standard_streams();
  host::System& sys = host::real_system();
  host::Screen& screen = host::start_screen(streams);
  host::Keyboard& keyboard = host::start_keyboard(sys, streams.in_is_console, streams.in);
  app::run_tool(host::command_tail(argc, argv), {sys, screen, keyboard, process, streams});
}
