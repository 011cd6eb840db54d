// Error trap and ending. Nothing is retried and the operator is never asked to abort, retry
// or fail; every path ends in the ending, which closes the files before it gives the console
// back, and ends the process.
#include "app/ending.hpp"

#include "core/report.hpp"

namespace app {

using namespace std::string_view_literals;

Ending::Ending(Console& console, host::Keyboard& keyboard, convert::Conversion& files,
               host::Process& process, host::Screen& screen, const host::Streams& streams)
    : console_(console),
      keyboard_(keyboard),
      files_(files),
      process_(process),
      screen_(screen),
      streams_(streams) {
  core::install_trap(this);
}

Ending::~Ending() {
  core::install_trap(nullptr);
}

// The report goes to standard output as plain bytes, at the cursor on the console. The
// console keeps its own copy of every text it writes.
void Ending::last_resort_report(core::Failure failure) {
  const core::ReportLine line = core::report_line(failure);
  console_.write_raw("\r\n"sv);
  console_.write_raw(line.view());
  console_.write_raw("\r\n"sv);
}

void Ending::fail(core::Failure failure) {
  if (failure.kind == core::FailureKind::kEndRequested) end_on_request();
  if (stage_ != Stage::kArmed || !core::is_trappable(failure.kind)) {
    begin_ending();
    last_resort_report(failure);
    end_run(true);
  }
  begin_ending();
  // A failure while the message is written comes back here, and goes to the report.
  console_.write_line("");
  console_.write_line(kErrorMessage);
  console_.set_text_colour(kLightGrey);
  end_run(false);
}

// The key wait ends on any key and at the end of input; a request to end that cuts it short
// ends the run at once.
void Ending::key_wait() {
  console_.write_raw("\r\n"sv);
  console_.write_raw(core::kHitAnyKey);
  if (process_.pause(core::kKeyWaitPause)) end_on_request();
  keyboard_.discard_waiting();
  if (keyboard_.read_key().failure) end_on_request();
  console_.write_raw("\r\n"sv);
}

// Closes every open file; a request to end meanwhile waits for the files to be closed. A
// failure of a closing is reported, and the next pass closes what is left: each pass closes
// at least one file for good, so this ends. True when a closing failed.
bool Ending::close_files() {
  stage_ = Stage::kClosing;
  process_.hold_requests(true);
  bool failed = false;
  while (const std::optional<core::Failure> failure = files_.close_all()) {
    last_resort_report(*failure);
    failed = true;
  }
  process_.hold_requests(false);
  stage_ = Stage::kEnding;
  return failed;
}

void Ending::end_run(bool failure_pending) {
  begin_ending();
  failure_pending = close_files() || failure_pending;
  if (process_.pending_request() != 0) finish();
  if (failure_pending && streams_.in_is_console && streams_.out_is_console) key_wait();
  finish();
}

// A request to end: close as the ending does and end the process as the request asks. While
// the ending closes the files, requests are held, and end_run acts on one afterwards; one that
// cuts the finishing short goes straight to the hand-back.
void Ending::end_on_request() {
  if (stage_ == Stage::kClosing) finish();
  // Dying of a request: a closing's failure has no one left to tell.
  stage_ = Stage::kClosing;
  process_.hold_requests(true);
  while (files_.close_all()) {
  }
  finish();
}

// Gives the console and the handlers back as they were at start-up, and ends the process. A
// screen that was lost is drawn again first, for a run that ends of itself; a request to end,
// one that cuts the drawing short included, goes straight to the hand-back, as the terminal
// may take no output at all.
void Ending::finish() {
  stage_ = Stage::kClosing;  // nothing that comes now can end the run another way
  if (process_.pending_request() == 0) {
    process_.hold_requests(false);
    console_.redraw_if_lost();
  }
  process_.hold_requests(true);
  screen_.hand_back();
  process_.end(process_.pending_request());
  // cppcheck-suppress unreachableCode
  __builtin_unreachable();  // end never returns; the call through the interface hides it
}

}  // namespace app
