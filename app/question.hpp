// The batch-limit question: one prompt, one accepted keystroke, Y or N in either case.
#pragma once

#include <optional>
#include <string_view>

#include "app/console.hpp"
#include "host/seam/keyboard.hpp"

namespace app {

inline constexpr std::string_view kQuestionPrompt =
    "Do you use batch limits (Pcbsetup_B_B_PWRD for details) (Y/N)?";

// Whether an answer byte, upper-cased, is the letter that says batch limits are in use.
bool uses_batch_limits(char answer);

// Whether a byte ends the question: Y or N once upper-cased.
bool is_answer(char key);

// Asks the question and gives the answer byte as typed (Y, y, N or n), or nothing when
// redirected input ran out first.
std::optional<char> ask_batch_limits(Console& console, host::Keyboard& keyboard);

}  // namespace app
