// The BIOS keyboard services (INT 16h): read and test for a key, with the enhanced functions
// when the BIOS reports an enhanced keyboard, and store a key into the type-ahead buffer.
// A key is the BIOS's word: the scan code in the high byte, the character in the low byte
// (00h, or E0h from the enhanced functions, for keys without a character).
#pragma once

#include <stdint.h>

namespace bios {

struct KeyTest {
  bool ready = false;  // ZF clear: a key waits
  uint16_t key = 0;    // the waiting key, left in the buffer
};

// The BIOS data area's 40:96h bit 4: an enhanced (101/102-key) keyboard is installed.
bool enhanced_keyboard();
uint16_t read_key(bool enhanced);  // AH=10h when enhanced, else AH=00h; waits
KeyTest test_key(bool enhanced);   // AH=11h when enhanced, else AH=01h; does not wait
// AH=05h: appends a key to the type-ahead buffer (15 keys); false when it is full.
bool store_key(uint8_t scan, uint8_t character);

}  // namespace bios
