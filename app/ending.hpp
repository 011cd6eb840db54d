// The error trap and the ending that every run shares: the usage end, "Done!", the error
// message, the end of redirected input, a request to end, and the last-resort report. Every
// one of them ends the process; none returns.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "app/console.hpp"
#include "convert/conversion.hpp"
#include "convert/trap.hpp"
#include "host/failure.hpp"
#include "host/keyboard.hpp"
#include "host/process.hpp"
#include "host/screen.hpp"

namespace app {

inline constexpr std::string_view kErrorMessage = "Error while reading file or file not found!";
inline constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
// Pause before the key wait of a last-resort report, so keys already on their way are
// discarded rather than taken as the answer to it.
inline constexpr int kKeyWaitPauseMs = 200;

// Room for a last-resort report's line: a failure's text and the fixed words around it; a
// longer line is cut at this length.
inline constexpr std::size_t kReportLineBytes = 96;
// The report lines a run keeps; a report beyond them takes the last one's storage.
inline constexpr std::size_t kKeptReports = 4;

// The last-resort report's line for a failure, without the CR LF around it.
struct ReportLine {
  std::array<char, kReportLineBytes> bytes{};
  std::size_t size = 0;
  std::string_view view() const { return {bytes.data(), size}; }
};
ReportLine report_line(host::Failure failure);

class Ending final : public convert::Trap {
 public:
  // The ending becomes the run's trap and the target of the host's requests to end.
  Ending(Console& console, host::Keyboard& keyboard, convert::Conversion& files,
         host::Screen& screen, host::Process& process, const host::ConsoleStreams& streams);
  ~Ending();
  Ending(const Ending&) = delete;
  Ending& operator=(const Ending&) = delete;

  // From here on every failure goes to the error trap.
  void arm() { armed_ = true; }

  // A step failed: the error trap takes it if it may, else the last-resort report is made.
  // Either way the run ends.
  [[noreturn]] void take(host::Failure failure) override;

  // Ends the run: closes every open file, gives the console and the handlers back, and exits
  // with status 0. With a failure pending, and the console on both standard input and
  // output, it first waits for a key.
  [[noreturn]] void end_run(bool failure_pending = false);

  // A request to end arrived: close as the ending does, hand the console back, and end the
  // process as the request asks. Returns at once while the ending closes the files; the
  // ending acts on the request once they are closed.
  void end_on_request();

 private:
  void last_resort_report(host::Failure failure);
  bool close_files();
  void key_wait();
  [[noreturn]] void finish();

  Console& console_;
  host::Keyboard& keyboard_;
  convert::Conversion& files_;
  host::Screen& screen_;
  host::Process& process_;
  host::ConsoleStreams streams_;
  bool armed_ = false;
  bool handling_ = false;
  bool closing_ = false;
  // The report lines stay in the console's log, so each keeps its own storage.
  std::array<ReportLine, kKeptReports> reports_{};
  std::size_t report_count_ = 0;
};

}  // namespace app
