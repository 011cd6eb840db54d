// The batch-limit question. Rejected keys are dropped without a word: no echo, no beep,
// and the prompt is not repeated.
#include "app/question.hpp"

#include <string>

#include "app/command_text.hpp"

namespace app {

bool uses_batch_limits(char answer) { return upper_case(std::string(1, answer)) == "Y"; }

std::optional<char> ask_batch_limits(Console& console, host::Keyboard& keyboard) {
  console.write_line(kQuestionPrompt);
  for (;;) {
    const std::optional<std::uint8_t> key = keyboard.read_key();
    if (!key) return std::nullopt;
    const char answer = static_cast<char>(*key);
    const std::string upper = upper_case(std::string(1, answer));
    if (upper == "Y" || upper == "N") return answer;
  }
}

}  // namespace app
