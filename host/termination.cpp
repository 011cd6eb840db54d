// The request to end the run, as every host's handler files it: the first request counts, and
// the run sees it at its next wait or block unless the ending already holds it.
#include <atomic>

#include "host/signals.hpp"

namespace host {
namespace {

// Set from a signal handler or the console's control thread: a lock-free atomic is safe in
// both.
std::atomic<int> g_request{0};
static_assert(std::atomic<int>::is_always_lock_free);
bool g_holding = false;

}  // namespace

void request_termination(int request) {
  int none = 0;
  g_request.compare_exchange_strong(none, request);
}

void check_termination() {
  const int request = g_request.load();
  if (request != 0 && !g_holding) throw Terminated(request);
}

void hold_termination() { g_holding = true; }

int pending_termination() { return g_request.load(); }

}  // namespace host
