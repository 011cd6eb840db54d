// The run's outside events on Windows. The console's control handler swallows Ctrl-C and
// Ctrl-Break for the whole run; a close, logoff or shutdown asks the run to end, and the
// handler waits (Windows allows about five seconds) while the main thread closes the list
// and hands the console back. The system's critical-error boxes are off for the run, and a
// crash hands the console back before the process dies.
#include "host/win32/signals.hpp"

#include <windows.h>

#include <atomic>

#include "host/common/requests.hpp"
#include "host/win32/io.hpp"
#include "host/win32/screen.hpp"

namespace host::win32 {
namespace {

constexpr DWORD kEndingAllowanceMs = 4500;

std::atomic<bool> g_ended{false};  // the ending has handed the console back
bool g_claimed = false;
UINT g_saved_error_mode = 0;
LPTOP_LEVEL_EXCEPTION_FILTER g_saved_filter = nullptr;
HANDLE g_ending_done = nullptr;

BOOL WINAPI on_control(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return TRUE;  // the break keys never interrupt the run
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      if (g_ended) return FALSE;
      file_request(static_cast<int>(event) + 1);
      // The main thread sees the request at its next wait or block and ends the run; the
      // process is ended once this handler returns.
      if (g_ending_done != nullptr) WaitForSingleObject(g_ending_done, kEndingAllowanceMs);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* info) {
  console_emergency_restore();
  return g_saved_filter != nullptr ? g_saved_filter(info) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void claim_signals() {
  if (g_claimed) return;
  g_claimed = true;
  g_ended = false;
  // The counterpart of answering the critical-error callback: no box asks to abort, retry or
  // fail, and the failing call reports an error instead.
  g_saved_error_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  if (g_ending_done == nullptr) g_ending_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(on_control, TRUE);
  g_saved_filter = SetUnhandledExceptionFilter(on_crash);
}

void give_back_signals() {
  if (!g_claimed) return;
  g_claimed = false;
  SetErrorMode(g_saved_error_mode);
  SetUnhandledExceptionFilter(g_saved_filter);
  // The control handler stays: until the process exits, a break key is still swallowed, so
  // nothing can change how the finished run ends. A close now ends the process at once.
  g_ended = true;
}

void die_of(int) {
  // The run has ended; the handler that waits may now let the system end the process.
  if (g_ending_done != nullptr) SetEvent(g_ending_done);
  Sleep(kEndingAllowanceMs);
  ExitProcess(0);
}

void file_request(int request) {
  requests().file(request);
}

}  // namespace host::win32
