// Run sequence. The signal dispositions and the terminal's single-key mode are taken before
// the first screen operation, so type-ahead is neither echoed nor lost.
#include "app/run.hpp"

#include <unistd.h>

#include <new>

#include "app/command_text.hpp"
#include "app/console.hpp"
#include "app/ending.hpp"
#include "app/question.hpp"
#include "convert/conversion.hpp"
#include "host/keyboard.hpp"
#include "host/signals.hpp"
#include "host/terminal.hpp"

namespace app {
namespace {

int run_sequence(const std::string& tail, Console& console, host::Keyboard& keyboard,
                 convert::Conversion& conversion, Ending& ending) {
  console.clear_screen();
  if (derive_command_text(tail).text.empty()) {
    console.set_text_colour(kLightBlue);
    for (std::string_view line : kUsage) console.write_line(line);
    console.set_text_colour(kLightGrey);
    return ending.end_run();
  }
  const std::optional<char> answer = ask_batch_limits(console, keyboard);
  if (!answer) return ending.end_run();
  console.write_line(kWorking);
  ending.arm();
  const CommandText path = derive_command_text(tail);
  conversion.run(path.text, path.typed, uses_batch_limits(*answer));
  console.write_line(kDone);
  console.set_text_colour(kLightGrey);
  return ending.end_run();
}

}  // namespace

int run_tool(const std::vector<std::string>& words, host::System& sys, Streams streams) {
  const Consoles consoles{isatty(streams.in) == 1, isatty(streams.out) == 1, streams.out};
  host::take_signals();
  host::terminal_start(consoles.stdin_is_tty, consoles.stdout_is_tty,
                       streams.controlling_terminal);
  Console console(sys, !consoles.stdout_is_tty, consoles.out_fd);
  host::Keyboard keyboard(consoles.stdin_is_tty, streams.in);
  convert::Conversion conversion(sys);
  Ending ending(console, keyboard, conversion, sys, consoles);
  const std::string tail = command_tail(words);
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
