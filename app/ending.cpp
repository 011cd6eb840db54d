// Error trap and ending. Nothing is retried and the operator is never asked to abort, retry
// or fail; every path ends in end_run, which closes the files before it gives the terminal back.
#include "app/ending.hpp"

#include <cstdio>
#include <new>
#include <string>

#include "host/process.hpp"
#include "host/signals.hpp"

namespace app {

std::string report_line(const host::Failure& failure) {
  const auto site = static_cast<std::uint32_t>(failure.site());
  char location[16];
  (void)std::snprintf(location, sizeof location, "%04X:%04X", static_cast<unsigned>(site >> 16),
                static_cast<unsigned>(site & 0xFFFF));
  std::string line(host::failure_text(failure.kind()));
  line += " in ";
  line += "line ";
  line += "No line number in ";
  line += "module ";
  line += "TIERSYNC";
  line += " at address ";
  line += location;
  return line;
}

// The report goes to standard output as plain bytes. If even that is refused, nothing is left
// to tell, and the ending goes on.
void Ending::raw_write(std::string_view bytes) {
  (void)sys_.write(streams_.out, bytes.data(), bytes.size());
}

void Ending::last_resort_report(const host::Failure& failure) {
  try {
    host::screen_flush();
  } catch (const host::Failure&) {
    // The screen is gone; the report still goes to standard output.
  }
  raw_write("\r\n" + report_line(failure) + "\r\n");
}

int Ending::take_failure(const host::Failure& failure) {
  if (!armed_ || handling_ || !host::is_trappable(failure.kind())) {
    last_resort_report(failure);
    return end_run(true);
  }
  handling_ = true;
  try {
    console_.write_line("");
    console_.write_line(kErrorMessage);
    console_.set_text_colour(kLightGrey);
  } catch (const host::Failure& next) {
    last_resort_report(next);
    return end_run(true);
  } catch (const std::bad_alloc&) {
    last_resort_report(host::Failure(host::FailureKind::kOutOfMemory, host::Site::kMemory));
    return end_run(true);
  }
  return end_run(false);
}

void Ending::key_wait() {
  raw_write("\r\n");
  raw_write(kHitAnyKey);
  host::pause_ms(kKeyWaitPauseMs);
  keyboard_.discard_waiting();
  keyboard_.read_key();
  raw_write("\r\n");
}

int Ending::end_run(bool failure_pending) {
  handling_ = true;
  host::hold_termination();
  // Each pass closes at least one file for good, so this ends.
  for (;;) {
    try {
      files_.close_all();
      break;
    } catch (const host::Failure& failure) {
      last_resort_report(failure);
      failure_pending = true;
    }
  }
  if (failure_pending && streams_.in_is_console && streams_.out_is_console &&
      host::pending_termination() == 0) {
    key_wait();
  }
  hand_back();
  if (const int sig = host::pending_termination()) host::die_of(sig);
  return 0;
}

void Ending::terminate(int sig) {
  handling_ = true;
  host::hold_termination();
  try {
    files_.close_all();
  } catch (const host::Failure&) {
    // Dying of a signal: the file was given up, and there is no one left to tell.
  }
  hand_back();
  host::die_of(sig);
}

// Gives the console and the signal dispositions back as they were at start-up.
void Ending::hand_back() {
  host::screen_hand_back();
  host::give_back_signals();
}

}  // namespace app
