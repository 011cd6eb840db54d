// The error trap and the ending that every run shares: the usage end, "Done!", the error
// message, the end of redirected input, a request to end, and the last-resort report. Every
// one of them ends the process; none returns.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/console.hpp"
#include "convert/conversion.hpp"
#include "core/failure.hpp"
#include "host/seam/host.hpp"

namespace app {

inline constexpr std::string_view kErrorMessage = "Error while reading file or file not found!";
class Ending final : public core::Trap {
 public:
  // The ending becomes the run's trap: every failure, a request to end included, comes here.
  Ending(Console& console, host::Keyboard& keyboard, convert::Conversion& files,
         host::Process& process, host::Screen& screen, const host::Streams& streams);
  ~Ending();
  Ending(const Ending&) = delete;
  Ending& operator=(const Ending&) = delete;

  // From here on every failure goes to the error trap.
  void arm() {
    if (stage_ == Stage::kUnarmed) stage_ = Stage::kArmed;
  }

  // A step failed: a request to end ends the run as it asks; the error trap takes any other
  // failure if it may, else the last-resort report is made. Either way the run ends.
  [[noreturn]] void fail(core::Failure failure) override;

  // Ends the run: closes every open file, gives the console and the handlers back, and exits
  // with status 0. With a failure pending, and the console on both standard input and
  // output, it first waits for a key.
  [[noreturn]] void end_run(bool failure_pending = false);

 private:
  // Where the run is on its way out. Each stage takes over from the one before it; a failure
  // or a request to end is handled by the stage it meets.
  enum class Stage : std::uint8_t {
    kUnarmed,  // before arm(): a failure goes to the last-resort report
    kArmed,    // the error trap takes a failure that it may
    kEnding,   // the ending has begun: a further failure goes to the last-resort report
    kClosing,  // the files are being closed, or the run finishes: a request to end finishes
  };

  void begin_ending() {
    if (stage_ < Stage::kEnding) stage_ = Stage::kEnding;
  }
  [[noreturn]] void end_on_request();
  void last_resort_report(core::Failure failure);
  bool close_files();
  void key_wait();
  [[noreturn]] void finish();

  Console& console_;
  host::Keyboard& keyboard_;
  convert::Conversion& files_;
  host::Process& process_;
  host::Screen& screen_;
  host::Streams streams_;
  Stage stage_ = Stage::kUnarmed;
};

}  // namespace app
