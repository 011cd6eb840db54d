// The DOS start's one failure of its own: too little memory for the tool's data and stack.
// The start stub (start.S) calls dos_out_of_memory instead of main then.
#include "core/report.hpp"
#include "host/dos/break_handler.hpp"
#include "host/dos/dos_services.hpp"
#include "host/dos/io.hpp"
#include "host/dos/process.hpp"

namespace {

void write_out(std::string_view text) {
  (void)dos::write(1, text.data(), static_cast<uint16_t>(text.size()));
}

}  // namespace

// The out-of-memory report at the stub's memory test, and the key wait that follows a report
// on the console, as at any end after one. Only Ctrl-C and Ctrl-Break have been taken yet, by
// the start stub, and they go back. It runs before .bss exists: it touches the stack and the
// image's data only.
extern "C" [[noreturn]] void dos_out_of_memory(uint32_t site) {
  dos::test_version();
  const core::ReportLine line =
      core::report_line({core::FailureKind::kOutOfMemory,
                         static_cast<core::Site>(dos::address_of(static_cast<uint16_t>(site)))});
  write_out("\r\n");
  write_out(line.view());
  write_out("\r\n");
  if (dos::is_console(0) && dos::is_console(1)) {
    write_out("\r\n");
    write_out(core::kHitAnyKey);
    dos::idle(core::kKeyWaitPause);
    // A key without a character comes as 00h and its scan code: both belong to the one key.
    if (dos::flush_and_read_key() == 0) (void)dos::read_key_no_echo();
    write_out("\r\n");
  }
  dos_give_back_ctrl_break();
  dos::terminate(0);
}
