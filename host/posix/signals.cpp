// Signal handling. One table says what the run does with each signal; handlers only set
// flags or make the terminal's async-signal-safe emergency restore, and nothing is drawn
// from a handler.
#include "host/posix/signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "host/common/requests.hpp"
#include "host/posix/screen.hpp"

namespace host {
namespace {

enum class Treatment {
  kIgnore,    // the break keys, a closed pipe, the file-size limit
  kEnd,       // ends the run through the ending, then the process dies of it
  kCrash,     // the emergency restore, then the process dies of it
  kResize,    // the window changed size
  kContinue,  // the process continues after a stop
};

struct Rule {
  int sig;
  Treatment treatment;
};

// Every signal whose default action would end the process, and the two that the screen
// follows. SIGPIPE is ignored because a closed pipe on standard output is a refused write,
// which the tool reports and ends on. SIGXFSZ is ignored so that a write past the file-size
// limit fails with EFBIG, which is a full disk. SIGTTOU and SIGTTIN keep their default: a
// run that must hand the terminal back from the background waits to be in the foreground.
// The real-time signals, whose numbers are known only at run time, are ended like SIGTERM.
constexpr std::array kRules = {
    Rule{SIGINT, Treatment::kIgnore},    Rule{SIGQUIT, Treatment::kIgnore},
    Rule{SIGTSTP, Treatment::kIgnore},   Rule{SIGPIPE, Treatment::kIgnore},
    Rule{SIGXFSZ, Treatment::kIgnore},   Rule{SIGTERM, Treatment::kEnd},
    Rule{SIGHUP, Treatment::kEnd},       Rule{SIGUSR1, Treatment::kEnd},
    Rule{SIGUSR2, Treatment::kEnd},      Rule{SIGALRM, Treatment::kEnd},
    Rule{SIGVTALRM, Treatment::kEnd},    Rule{SIGPROF, Treatment::kEnd},
    Rule{SIGXCPU, Treatment::kEnd},      Rule{SIGPOLL, Treatment::kEnd},
#ifdef SIGSTKFLT
    Rule{SIGSTKFLT, Treatment::kEnd},
#endif
#ifdef SIGPWR
    Rule{SIGPWR, Treatment::kEnd},
#endif
    Rule{SIGSEGV, Treatment::kCrash},    Rule{SIGBUS, Treatment::kCrash},
    Rule{SIGFPE, Treatment::kCrash},     Rule{SIGILL, Treatment::kCrash},
    Rule{SIGABRT, Treatment::kCrash},    Rule{SIGTRAP, Treatment::kCrash},
    Rule{SIGSYS, Treatment::kCrash},     Rule{SIGWINCH, Treatment::kResize},
    Rule{SIGCONT, Treatment::kContinue},
};

volatile std::sig_atomic_t g_resized = 0;
bool g_claimed = false;
std::array<struct sigaction, NSIG> g_saved{};
std::array<bool, NSIG> g_changed{};

void on_terminate(int sig) {
  requests().file(sig);
}

void on_resize(int) {
  g_resized = 1;
}

// Single-key mode goes back at once, from here: a key wait that the stop interrupted is
// restarted inside read() and runs no code of the tool's until a key comes, so the key
// after a continue would otherwise meet the shell's line mode. tcsetattr is
// async-signal-safe and TCSANOW never waits for output to drain. errno is kept for the code
// that the signal interrupted.
void on_continue(int) {
  const int saved_errno = errno;
  posix::terminal_reapply_mode();
  errno = saved_errno;
}

void on_crash(int sig) {
  posix::terminal_emergency_restore();
  // SA_RESETHAND put the default action back; raising again ends the process of this signal.
  (void)raise(sig);  // does not return for these signals
}

void install(int sig, void (*handler)(int), int flags) {
  if (sigaction(sig, nullptr, &g_saved[sig]) != 0) return;
  // A signal that the caller chose to ignore (nohup, for one) stays ignored.
  if (handler == on_terminate && g_saved[sig].sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  if (sigaction(sig, &sa, nullptr) == 0) g_changed[sig] = true;
}

void claim(int sig, Treatment treatment) {
  switch (treatment) {
    case Treatment::kIgnore:
      install(sig, SIG_IGN, 0);
      break;
    case Treatment::kEnd:
      // No SA_RESTART: a blocked read returns EINTR, and the run sees the signal at once.
      install(sig, on_terminate, 0);
      break;
    case Treatment::kCrash:
      install(sig, on_crash, SA_RESETHAND | SA_NODEFER);
      break;
    case Treatment::kResize:
      install(sig, on_resize, SA_RESTART);
      break;
    case Treatment::kContinue:
      install(sig, on_continue, SA_RESTART);
      break;
  }
}

}  // namespace

namespace posix {

void claim_signals() {
  if (g_claimed) return;
  g_claimed = true;
  g_changed.fill(false);
  for (const Rule& rule : kRules) claim(rule.sig, rule.treatment);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) claim(sig, Treatment::kEnd);
}

void give_back_signals() {
  if (!g_claimed) return;
  g_claimed = false;
  // The run is over: a signal that arrives from here on is held, and discarded with the
  // process, so that nothing can change how the finished run ends. The crash signals stay
  // open, so a fault is still a fault.
  sigset_t held;
  sigemptyset(&held);
  for (const Rule& rule : kRules) {
    if (rule.treatment != Treatment::kCrash) sigaddset(&held, rule.sig);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, nullptr);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g_changed[sig]) sigaction(sig, &g_saved[sig], nullptr);
  }
}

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

}  // namespace posix

namespace posix {

bool clear_resize() {
  if (g_resized == 0) return false;
  g_resized = 0;
  return true;
}

}  // namespace posix

}  // namespace host
