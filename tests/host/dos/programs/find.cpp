// FIND.COM "TEXT": the FIND of the script examples' test, which the FreeDOS boot floppy lacks.
// Reads standard input, writes each line that holds TEXT (case kept) to standard output, and
// ends with exit code 0 when a line held it and 1 when none did, as FreeDOS's FIND does; 2
// without a quoted TEXT. Only the form that the examples use: the text in double quotes, the
// input redirected. A line is taken up to its LF; past 255 bytes the rest is not searched.
#include "host/dos/dos_services.hpp"
#include "tests/host/dos/programs/out_file.hpp"

namespace {

constexpr uint16_t kLineMax = 255;
char text[128];
uint16_t text_size = 0;
char line[kLineMax];
uint16_t line_size = 0;

// Takes the text between the first two double quotes of the command tail.
bool take_text() {
  const char* p = dos::command_tail();
  while (*p != '"' && *p != '\r') ++p;
  if (*p != '"') return false;
  for (++p; *p != '"'; ++p) {
    if (*p == '\r' || text_size == sizeof text) return false;
    text[text_size++] = *p;
  }
  return text_size > 0;
}

bool line_holds_text() {
  for (uint16_t at = 0; at + text_size <= line_size; ++at) {
    uint16_t i = 0;
    while (i < text_size && line[at + i] == text[i]) ++i;
    if (i == text_size) return true;
  }
  return false;
}

}  // namespace

int main(int, char**) {
  if (!take_text()) dos::terminate(2);
  dostest::OutFile out(static_cast<uint16_t>(1));
  bool found = false;
  bool ended = false;
  bool line_open = false;  // bytes of a line not yet judged
  char block[512];
  while (!ended) {
    const dos::Result got = dos::read(0, block, sizeof block);
    if (got.failed) dos::terminate(2);
    ended = got.value == 0;
    for (uint16_t i = 0; i <= got.value; ++i) {
      const bool at_end = i == got.value;
      if (at_end && !ended) break;
      if (!at_end) {
        line_open = true;
        if (line_size < kLineMax) line[line_size++] = block[i];
        if (block[i] != '\n') continue;
      }
      if (line_open && line_holds_text()) {
        found = true;
        for (uint16_t j = 0; j < line_size; ++j) out.put(line[j]);
      }
      line_size = 0;
      line_open = false;
    }
  }
  out.flush();
  dos::terminate(found ? 0 : 1);
}
