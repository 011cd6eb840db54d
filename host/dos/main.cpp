// tiersync on DOS: the DOS version test, then the run with the DOS host's services. The start
// stub (start.S) calls dos_main; the run ends the process itself and never returns. With too
// little memory for .bss and the stack, the stub calls dos_out_of_memory instead.
#include "app/ending.hpp"
#include "app/run.hpp"
#include "host/dos/dos_services.hpp"
#include "host/dos/file_calls.hpp"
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

void write_out(std::string_view text) {
  (void)dos::write(1, text.data(), static_cast<uint16_t>(text.size()));
}

}  // namespace

// The out-of-memory report at the stub's memory test, and the key wait that follows a report
// on the console, as at any end after one. Nothing has been taken yet, so nothing needs to be
// given back. It runs before .bss exists: it touches the stack and read-only data only.
extern "C" [[noreturn]] void dos_out_of_memory(uint32_t site) {
  test_version();
  const app::ReportLine line = app::report_line(
      {host::FailureKind::kOutOfMemory,
       static_cast<host::Site>(dos::address_of(static_cast<uint16_t>(site)))});
  write_out("\r\n");
  write_out(line.view());
  write_out("\r\n");
  if (dos::is_console(0) && dos::is_console(1)) {
    write_out("\r\n");
    write_out(app::kHitAnyKey);
    // The pause of the ending's key wait: one pass of idle steps a millisecond.
    volatile int idle = 0;
    for (int pass = 0; pass < app::kKeyWaitPauseMs; ++pass) {
      for (int step = 0; step < 1000; ++step) idle = step;
    }
    // A key without a character comes as 00h and its scan code: both belong to the one key.
    if (dos::flush_and_read_key() == 0) (void)dos::read_key_no_echo();
    write_out("\r\n");
  }
  dos::terminate(0);
}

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
