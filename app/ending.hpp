// The error trap and the ending that every run shares: the usage end, "Done!", the error
// message, the end of redirected input, and the last-resort report.
#pragma once

#include "app/console.hpp"
#include "convert/conversion.hpp"
#include "host/failure.hpp"
#include "host/keyboard.hpp"
#include "host/screen.hpp"

namespace app {

inline constexpr std::string_view kErrorMessage = "Error while reading file or file not found!";
inline constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
// Pause before the key wait of a last-resort report, so keys already on their way are
// discarded rather than taken as the answer to it.
inline constexpr int kKeyWaitPauseMs = 200;


class Ending {
 public:
  Ending(Console& console, host::Keyboard& keyboard, convert::Conversion& files,
         host::System& sys, const host::ConsoleStreams& streams)
      : console_(console), keyboard_(keyboard), files_(files), sys_(sys), streams_(streams) {}

  // From here on every failure goes to the error trap.
  void arm() { armed_ = true; }
  bool handling() const { return handling_; }

  // A step failed: the error trap takes it if it may, else the last-resort report is made.
  // Either way the run ends. Returns the exit status.
  int take_failure(const host::Failure& failure);

  // Ends the run: closes every open file, gives the console and the signal dispositions back,
  // and gives the exit status, 0. With a failure pending, and the terminal on both standard
  // input and output, it first waits for a key.
  int end_run(bool failure_pending = false);

  // A request to end arrived: close as the ending does, hand the console back, and end the
  // process as the request asks.
  [[noreturn]] void terminate(int sig);

 private:
  void last_resort_report(const host::Failure& failure);
  void key_wait();
  void raw_write(std::string_view bytes);
  void hand_back();

  Console& console_;
  host::Keyboard& keyboard_;
  convert::Conversion& files_;
  host::System& sys_;
  host::ConsoleStreams streams_;
  bool armed_ = false;
  bool handling_ = false;
};

// The last-resort report's line for a failure, without the CR LF around it.
std::string report_line(const host::Failure& failure);

}  // namespace app
