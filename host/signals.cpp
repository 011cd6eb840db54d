// Signal handling. Handlers only set flags or make the terminal's async-signal-safe
// emergency restore; nothing is drawn from a handler.
#include "host/signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "host/terminal.hpp"

namespace host {
namespace {

volatile std::sig_atomic_t g_termination = 0;
volatile std::sig_atomic_t g_resized = 0;
bool g_holding = false;
bool g_taken = false;

// SIGPIPE too: a closed pipe on standard output is a refused write, which the tool reports
// and ends on like any other, with the terminal handed back.
constexpr std::array kIgnored = {SIGINT, SIGQUIT, SIGTSTP, SIGPIPE};
constexpr std::array kTerminating = {SIGTERM, SIGHUP};
constexpr std::array kCrash = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL};
constexpr std::array kAll = {SIGINT,  SIGQUIT, SIGTSTP, SIGPIPE, SIGTERM, SIGHUP, SIGWINCH,
                             SIGCONT, SIGSEGV, SIGBUS,  SIGFPE,  SIGABRT, SIGILL};

std::array<struct sigaction, kAll.size()> g_saved{};

void on_terminate(int sig) {
  if (g_termination == 0) g_termination = sig;
}

void on_resize(int) { g_resized = 1; }

void on_continue(int) { terminal_reapply_mode(); }

void on_crash(int sig) {
  terminal_emergency_restore();
  // SA_RESETHAND put the default action back; raising again ends the process of this signal.
  (void)raise(sig);  // does not return for these signals
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

void (*saved_handler(int sig))(int) {
  for (std::size_t i = 0; i < kAll.size(); ++i) {
    if (kAll[i] == sig) return g_saved[i].sa_handler;
  }
  return SIG_DFL;
}

}  // namespace

void take_signals() {
  if (g_taken) return;
  for (std::size_t i = 0; i < kAll.size(); ++i) sigaction(kAll[i], nullptr, &g_saved[i]);
  g_taken = true;
  for (int sig : kIgnored) install(sig, SIG_IGN, 0);
  // No SA_RESTART: a blocked read returns EINTR, and the run sees the signal at once.
  for (int sig : kTerminating) {
    // A signal that the caller chose to ignore (nohup, for one) stays ignored.
    if (saved_handler(sig) != SIG_IGN) install(sig, on_terminate, 0);
  }
  install(SIGWINCH, on_resize, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  for (int sig : kCrash) install(sig, on_crash, SA_RESETHAND | SA_NODEFER);
}

void give_back_signals() {
  if (!g_taken) return;
  g_taken = false;
  for (std::size_t i = 0; i < kAll.size(); ++i) sigaction(kAll[i], &g_saved[i], nullptr);
}

void check_termination() {
  if (g_termination != 0 && !g_holding) throw Terminated(g_termination);
}

void hold_termination() { g_holding = true; }

int pending_termination() { return g_termination; }

void die_of(int sig) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  (void)raise(sig);  // does not return for these signals
  // raise() returns if the signal was blocked or caught elsewhere; end the process all the same.
  // cppcheck-suppress unreachableCode
  _exit(128 + sig);
}

bool take_resize() {
  if (g_resized == 0) return false;
  g_resized = 0;
  return true;
}

}  // namespace host
