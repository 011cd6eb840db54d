// The process on Windows: the raw command line, the standard handles, which are the console
// exactly when the console calls accept them, and a request to end as a console event.
#include "host/win32/process.hpp"

#include <windows.h>
#include <winternl.h>

#include <cstdlib>
#include <string>

#include "host/common/byte_keyboard.hpp"
#include "host/common/requests.hpp"
#include "host/seam/host.hpp"
#include "host/win32/command_line.hpp"
#include "host/win32/io.hpp"
#include "host/win32/keyboard.hpp"
#include "host/win32/screen.hpp"
#include "host/win32/signals.hpp"
#include "host/win32/system.hpp"

namespace host {
namespace {

// A request to end arrives on the control handler's thread; a pause looks for it this often.
constexpr ULONGLONG kPauseSliceMs = 50;

class Win32Process final : public Process {
 public:
  std::optional<FailureKind> pause(int ms) override {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(ms < 0 ? 0 : ms);
    for (;;) {
      const ULONGLONG now = GetTickCount64();
      if (now >= until) return std::nullopt;
      Sleep(static_cast<DWORD>(until - now < kPauseSliceMs ? until - now : kPauseSliceMs));
      if (requests().cut_calls()) return FailureKind::kEndRequested;
    }
  }
  void hold_requests(bool hold) override { requests().hold(hold); }
  int pending_request() override { return requests().pending(); }
  [[noreturn]] void end(int request) override {
    win32::give_back_signals();
    if (request != 0) win32::die_of(request);
    // What returning from main did: the C runtime's exit, then ExitProcess.
    std::exit(0);
  }
};

std::string g_tail;  // the command tail, kept for the run

// The standard handles are what GetStdHandle gives: no handle that the tool opens ever
// becomes one of them, so nothing needs keeping.
Streams standard_streams() {
  const Handle in = win32::seam(GetStdHandle(STD_INPUT_HANDLE));
  const Handle out = win32::seam(GetStdHandle(STD_OUTPUT_HANDLE));
  return Streams{in, out, win32::is_console(in), win32::is_console_output(out)};
}

}  // namespace

bool win32::is_console(Handle h) {
  DWORD mode = 0;
  return GetConsoleMode(native(h), &mode) != 0;
}

namespace {

// The device type of the console's handles from Windows 8 on (FILE_DEVICE_CONSOLE), and the
// layout of the device information, which the headers do not give.
constexpr ULONG kConsoleDevice = 0x50;
struct DeviceInformation {
  ULONG type;
  ULONG characteristics;
};

bool is_console_device(HANDLE h) {
  IO_STATUS_BLOCK io{};
  DeviceInformation info{};
  return NtQueryVolumeInformationFile(h, &io, &info, sizeof info, FileFsDeviceInformation) == 0 &&
         info.type == kConsoleDevice;
}

// Whether the handle was opened for writing. Where the system cannot tell (Windows 7's
// console handles are no kernel handles), it may.
bool may_write(HANDLE h) {
  PUBLIC_OBJECT_BASIC_INFORMATION info{};
  if (NtQueryObject(h, ObjectBasicInformation, &info, sizeof info, nullptr) != 0) return true;
  return (info.GrantedAccess & FILE_WRITE_DATA) != 0;
}

}  // namespace

bool win32::is_console_output(Handle h) {
  const HANDLE out = native(h);
  DWORD mode = 0;
  const bool console = GetConsoleMode(out, &mode) != 0 || is_console_device(out);
  return console && may_write(out);
}

Process& win32::start_process() {
  static Win32Process process;
  win32::claim_signals();
  return process;
}

Host start(int, char**) {
  Process& process = win32::start_process();
  const Streams streams = standard_streams();
  System& sys = win32::system();
  Screen& screen = win32::start_screen(streams);
  Keyboard& keyboard =
      streams.in_is_console ? win32::start_keyboard(streams.in) : byte_keyboard(sys, streams.in);
  // The raw command line, not the words that the C runtime split from it.
  g_tail = process_command_tail();
  return Host{sys, screen, keyboard, process, streams, g_tail};
}

}  // namespace host
