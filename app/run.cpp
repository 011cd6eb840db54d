// Run sequence. The host has taken the signal dispositions and the terminal's single-key
// mode before the first screen operation, so type-ahead is neither echoed nor lost.
#include "app/run.hpp"

#include "app/command_text.hpp"
#include "app/console.hpp"
#include "app/ending.hpp"
#include "app/question.hpp"
#include "convert/conversion.hpp"

namespace app {
namespace {

[[noreturn]] void run_sequence(std::string_view tail, Console& console, host::Keyboard& keyboard,
                               convert::Conversion& conversion, Ending& ending) {
  console.clear_screen();
  TypedCommandText path;
  derive_typed_command_text(tail, path);
  if (path.empty()) {
    console.set_text_colour(kLightBlue);
    for (std::string_view line : kUsage) console.write_line(line);
    console.set_text_colour(kLightGrey);
    ending.end_run();
  }
  const std::optional<char> answer = ask_batch_limits(console, keyboard);
  if (!answer) ending.end_run();
  console.write_line(kWorking);
  ending.arm();
  // Derived afresh for the conversion; nothing changes the tail in between.
  derive_typed_command_text(tail, path);
  conversion.run(path.typed(), path.too_long, uses_batch_limits(*answer));
  console.write_line(kDone);
  console.set_text_colour(kLightGrey);
  ending.end_run();
}

}  // namespace

void run_tool(const host::Host& host) {
  const host::Streams& streams = host.streams;
  Console console(host.sys, host.screen, !streams.out_is_console, streams.out);
  convert::Conversion conversion(host.sys);
  Ending ending(console, host.keyboard, conversion, host.process, host.screen, streams);
  run_sequence(host.tail, console, host.keyboard, conversion, ending);
}

}  // namespace app
