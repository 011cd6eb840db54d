// Run sequence. The signal dispositions and the terminal's single-key mode are taken before
// the first screen operation, so type-ahead is neither echoed nor lost.
#include "app/run.hpp"

#include <new>

#include "app/command_text.hpp"
#include "app/console.hpp"
#include "app/ending.hpp"
#include "app/question.hpp"
#include "convert/conversion.hpp"
#include "host/keyboard.hpp"
#include "host/signals.hpp"

namespace app {
namespace {

int run_sequence(const std::string& tail, Console& console, host::Keyboard& keyboard,
                 convert::Conversion& conversion, Ending& ending) {
  console.clear_screen();
  // Nothing changes the tail during the run, so the text derived here is the one that the
  // conversion is given as well.
  const CommandText path = derive_command_text(tail);
  if (path.text.empty()) {
    console.set_text_colour(kLightBlue);
    for (std::string_view line : kUsage) console.write_line(line);
    console.set_text_colour(kLightGrey);
    return ending.end_run();
  }
  const std::optional<char> answer = ask_batch_limits(console, keyboard);
  if (!answer) return ending.end_run();
  console.write_line(kWorking);
  ending.arm();
  conversion.run(path.text, path.typed, uses_batch_limits(*answer));
  console.write_line(kDone);
  console.set_text_colour(kLightGrey);
  return ending.end_run();
}

}  // namespace

int run_tool(const std::string& tail, host::System& sys, const Streams& streams) {
  const host::ConsoleStreams& consoles = streams.console;
  host::take_signals();
  host::screen_start(consoles, streams.controlling_terminal);
  Console console(sys, !consoles.out_is_console, consoles.out);
  host::Keyboard keyboard(sys, consoles.in_is_console, consoles.in);
  convert::Conversion conversion(sys);
  Ending ending(console, keyboard, conversion, sys, consoles);
  try {
    try {
      return run_sequence(tail, console, keyboard, conversion, ending);
    } catch (const host::Failure& failure) {
      return ending.take_failure(failure);
    } catch (const std::bad_alloc&) {
      return ending.take_failure(host::Failure(host::FailureKind::kOutOfMemory, host::Site::kMemory));
    }
  } catch (const host::Terminated& t) {
    ending.terminate(t.signal());
  }
}

}  // namespace app
