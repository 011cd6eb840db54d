// The request to end as a host files it: from a signal handler on POSIX, from the console's
// control handler thread on Windows. The first request's number counts; each one is counted,
// so that a second request can cut short what the first could not (the ending's closing,
// which holds requests so that the list is closed whole). DOS has no requests to end.
#pragma once

#include <atomic>

namespace host {

class Requests {
 public:
  // Files a request (never 0). Safe from a signal handler and from any thread.
  void file(int request) {
    int none = 0;
    first_.compare_exchange_strong(none, request);
    count_.fetch_add(1);
  }
  // The request that arrived first, or 0.
  int pending() const { return first_.load(); }
  // Whether a request may cut a call short: one is pending and none is held, or another
  // came after the hold began.
  bool cut_calls() const {
    if (first_.load() == 0) return false;
    return !held_ || count_.load() != held_at_;
  }
  // Holds the requests that came so far: they cut no call short until released.
  void hold(bool hold) {
    held_ = hold;
    held_at_ = count_.load();
  }

 private:
  static_assert(std::atomic<int>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
                "a signal handler may file a request");
  std::atomic<int> first_{0};
  std::atomic<unsigned> count_{0};
  bool held_ = false;  // the main thread's own
  unsigned held_at_ = 0;
};

// The run's one register of requests.
Requests& requests();

}  // namespace host
