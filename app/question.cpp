// The batch-limit question. Rejected keys are dropped without a word: no echo, no beep,
// and the prompt is not repeated.
#include "app/question.hpp"

#include "convert/upper_case.hpp"

namespace app {

bool uses_batch_limits(char answer) {
  return convert::upper_case(answer) == 'Y';
}

bool is_answer(char key) {
  const char upper = convert::upper_case(key);
  return upper == 'Y' || upper == 'N';
}

std::optional<char> ask_batch_limits(Console& console, host::Keyboard& keyboard) {
  console.write_line(kQuestionPrompt);
  for (;;) {
    const std::optional<std::uint8_t> key = keyboard.read_key();
    if (!key) return std::nullopt;
    const char answer = static_cast<char>(*key);
    if (is_answer(answer)) return answer;
  }
}

}  // namespace app
