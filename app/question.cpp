// The batch-limit question. Rejected keys are dropped without a word: no echo, no beep,
// and the prompt is not repeated.
#include "app/question.hpp"

#include "core/upper_case.hpp"

namespace app {

bool uses_batch_limits(char answer) {
  return core::upper_case(answer) == 'Y';
}

bool is_answer(char key) {
  const char upper = core::upper_case(key);
  return upper == 'Y' || upper == 'N';
}

std::optional<char> ask_batch_limits(Console& console, host::Keyboard& keyboard) {
  console.write_line(kQuestionPrompt);
  for (;;) {
    const host::KeyRead key = keyboard.read_key();
    if (key.failure) core::signal_failure(*key.failure, core::Site::kKeyboard);
    if (!key.byte) return std::nullopt;
    const char answer = static_cast<char>(*key.byte);
    if (is_answer(answer)) return answer;
  }
}

}  // namespace app
