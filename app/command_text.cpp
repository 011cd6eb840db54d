// Deriving the typed command text from the command tail.
#include "app/command_text.hpp"

namespace app {

void derive_typed_command_text(std::string_view tail, TypedCommandText& out) {
  std::size_t start = 0;
  while (start < tail.size() && tail[start] == ' ') ++start;  // blanks only, never tabs
  std::size_t end = start;
  while (end < tail.size() && tail[end] != '\r' && tail[end] != '\0') ++end;
  out.too_long = end - start > out.bytes.size();
  out.size = out.too_long ? 0 : end - start;
  for (std::size_t i = 0; i < out.size; ++i) out.bytes[i] = tail[start + i];
}

}  // namespace app
