// KEYS.COM SS:CC...: puts each key (scan code and character in hexadecimal) into the BIOS
// type-ahead buffer with INT 16h AH=05h, where the next program of a batch finds them.
// Exit code 0 when every key went in, 1 when the buffer was full, 2 for a word that is no key.
#include "host/dos/bios_keyboard.hpp"
#include "host/dos/dos_services.hpp"
#include "tests/host/dos/programs/words.hpp"

int main(int, char**) {
  dostest::Words words;
  for (int i = 0; i < words.count(); ++i) {
    uint16_t key;
    if (!dostest::parse_key(words[i], key)) dos::terminate(2);
    if (!bios::store_key(static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key))) {
      dos::terminate(1);
    }
  }
  dos::terminate(0);
}
