// The process on DOS: the command tail at PSP:81h, the console test of handles 0 and 1, the
// Ctrl-Break checking switched off, the critical-error and arithmetic-fault handlers taken
// for the run (Ctrl-C and Ctrl-Break are the start stub's, from before), every one given back
// at each end, the end by AH=4Ch with code 0, and the host's start. DOS has no requests to end.
#include "host/dos/process.hpp"

#include <stdint.h>

#include "host/common/byte_keyboard.hpp"
#include "host/dos/break_handler.hpp"
#include "host/dos/critical_error.hpp"
#include "host/dos/divide_error.hpp"
#include "host/dos/dos_services.hpp"
#include "host/dos/host_limits.hpp"
#include "host/dos/io.hpp"
#include "host/dos/keyboard.hpp"
#include "host/dos/screen.hpp"
#include "host/dos/system.hpp"
#include "host/seam/host.hpp"

namespace host {
namespace {

constexpr uint16_t kStandardOutput = 1;

class DosProcess final : public Process {
 public:
  void start(const Streams& streams) {
    if (taken_) return;
    break_was_on_ = dos::break_checking();
    dos::set_break_checking(false);
    if (streams.out != kNoHandle) take_output_device();
    dos::install_critical_error_handler();
    dos::install_divide_error_handler(on_arithmetic_fault);
    taken_ = true;
  }

  // The length counts passes of idle work, not milliseconds.
  std::optional<FailureKind> pause(int passes) override {
    dos::idle(passes);
    return std::nullopt;
  }
  void hold_requests(bool) override {}
  int pending_request() override { return 0; }

  [[noreturn]] void end(int) override {
    give_back();
    dos_give_back_ctrl_break();
    dos::terminate(0);
  }

  // Puts back the handlers and the Ctrl-Break checking. Safe to call twice.
  void give_back() {
    if (!taken_) return;
    taken_ = false;
    dos::restore_divide_error_handler();
    dos::restore_critical_error_handler();
    if (raw_output_) (void)dos::set_device_information(kStandardOutput, output_mode_);
    dos::set_break_checking(break_was_on_);
  }

 private:
  // A fault hands the console and the handlers back, then returns, so that DOS's own handler
  // takes the fault, as it would have without the tool.
  static void on_arithmetic_fault(uint16_t, uint16_t);

  // A device as standard output (the console, mostly) is written in binary mode for the run:
  // DOS checks for ^C on every cooked write to a device, BREAK on or off, and its break
  // handling would echo ^C and empty the keyboard's buffer in the middle of the tool's
  // report. The tool writes no byte that cooked mode would change (TAB, ^Z).
  void take_output_device() {
    const dos::Result info = dos::device_information(kStandardOutput);
    if (info.failed || (info.value & dos::kDeviceIsCharacter) == 0 ||
        (info.value & dos::kDeviceRaw) != 0) {
      return;
    }
    output_mode_ = static_cast<uint8_t>(info.value);
    raw_output_ =
        !dos::set_device_information(kStandardOutput, output_mode_ | dos::kDeviceRaw).failed;
  }

  bool taken_ = false;
  bool break_was_on_ = false;
  bool raw_output_ = false;
  uint8_t output_mode_ = 0;  // the device information's low byte before the run
};

constinit DosProcess g_process;

void DosProcess::on_arithmetic_fault(uint16_t, uint16_t) {
  dos::hand_back_screen();
  g_process.give_back();
  dos_give_back_breaks();
}

// PSP:81h up to its CR; at most 127 bytes.
std::string_view command_tail() {
  const char* tail = dos::command_tail();
  size_t n = 0;
  while (n < kMaxCommandText && tail[n] != '\r') ++n;
  return {tail, n};
}

// The standard handles that the parent closed; the run then has no such stream.
bool g_closed[2] = {false, false};

// A handle that the parent closed is taken by NUL, since DOS gives an opening the lowest free
// handle and PWRD must never become standard input or output; the run then uses no handle
// for that stream, so every read of a closed input fails, which ends the input, and every
// write to a closed output fails. (NUL itself would not do: DOSBox reads endless 00 bytes from
// it, and lets a handle opened for writing only be read.)
void keep_standard_streams() {
  for (uint16_t handle = 0; handle <= 1; ++handle) {
    if (!dos::device_information(handle).failed) continue;
    g_closed[handle] = true;
    const dos::Result nul = dos::open("NUL", dos::kAccessRead | dos::kShareCompatibility);
    if (!nul.failed && nul.value != handle) (void)dos::close(nul.value);
  }
}

Streams standard_streams() {
  const Handle in = g_closed[0] ? kNoHandle : 0;
  const Handle out = g_closed[1] ? kNoHandle : 1;
  return Streams{in, out, in != kNoHandle && dos::is_console(0),
                 out != kNoHandle && dos::is_console(1)};
}

}  // namespace

// The version test first, then the standard streams kept; the handlers are taken before the
// screen and the keyboard are.
Host start(int, char**) {
  dos::test_version();
  keep_standard_streams();
  const Streams streams = standard_streams();
  g_process.start(streams);
  System& sys = dos::system();
  Screen& screen = dos::start_screen();
  Keyboard& keyboard =
      streams.in_is_console ? dos::start_keyboard() : byte_keyboard(sys, streams.in);
  return Host{sys, screen, keyboard, g_process, streams, command_tail()};
}

}  // namespace host

void dos::idle(int passes) {
  constexpr int kIdleSteps = 1000;  // one pass of the pause
  volatile int idle_step = 0;       // each idle step stores here, so none is left out
  for (int pass = 0; pass < passes; ++pass) {
    for (int step = 0; step < kIdleSteps; ++step) idle_step = step;
  }
  (void)idle_step;
}

void dos::test_version() {
  constexpr uint8_t kLeastMinor = 10;  // DOS 2.10
  const dos::Version v = dos::version();
  if (v.major <= 1) {
    dos_give_back_ctrl_break();
    dos::terminate_old();  // DOS 1.x (0 there) knows neither AH=4Ch nor handles
  }
  if (v.major == 2 && v.minor < kLeastMinor) {
    static const char kTooOld[] = "Requires DOS 2.10 or later\r\n";
    (void)dos::write(1, kTooOld, sizeof kTooOld - 1);
    dos_give_back_ctrl_break();
    dos::terminate(0);
  }
}
