// tiersync on DOS: the DOS version test, then the run with the DOS host's services. The start
// stub (start.S) calls dos_main; the run ends the process itself and never returns.
#include "app/run.hpp"
#include "host/dos/dos_services.hpp"
#include "host/keyboard.hpp"
#include "host/process.hpp"
#include "host/screen.hpp"
#include "host/system.hpp"

namespace {

constexpr uint8_t kLeastMinor = 10;  // DOS 2.10

// DOS 1.x ends at once and silently; a DOS older than 2.10 says so. Neither clears the screen.
void test_version() {
  const dos::Version v = dos::version();
  if (v.major <= 1) dos::terminate_old();  // DOS 1.x (0 there) knows neither AH=4Ch nor handles
  if (v.major == 2 && v.minor < kLeastMinor) {
    static const char kTooOld[] = "Requires DOS 2.10 or later\r\n";
    (void)dos::write(1, kTooOld, sizeof kTooOld - 1);
    dos::terminate(0);
  }
}

}  // namespace

extern "C" [[noreturn]] void dos_main() {
  test_version();
  host::keep_standard_streams();
  const host::ConsoleStreams streams = host::standard_streams();
  host::Process& process = host::start_process();
  host::System& sys = host::real_system();
  host::Screen& screen = host::start_screen(streams);
  host::Keyboard& keyboard = host::start_keyboard(sys, streams.in_is_console, streams.in);
  app::run_tool(host::command_tail(0, nullptr), {sys, screen, keyboard, process, streams});
}
