// TIMEKEY.COM TICKS SS:CC...: stays resident and, TICKS timer ticks (hexadecimal; 18.2 a
// second) later, puts the keys into the BIOS buffer, as if typed while the next program of the
// batch runs. The hook then leaves the timer vector; its memory stays taken until DOS ends.
// Exit code 2 for bad arguments.
#include "host/dos/dos_services.hpp"
#include "tests/host/dos/programs/resident.hpp"
#include "tests/host/dos/programs/words.hpp"

// Read by timekey_tick.S.
extern "C" {
volatile uint16_t timekey_ticks_left;
uint16_t timekey_count;
uint16_t timekey_keys[8];
dos::FarPtr timekey_previous;
void timekey_tick();
}

namespace {

constexpr uint8_t kUserTimer = 0x1C;

}  // namespace

int main(int, char**) {
  dostest::Words words;
  uint32_t ticks;
  if (!dostest::parse_hex(words[0], ticks) || ticks == 0 || ticks > 0xFFFF) dos::terminate(2);
  for (int i = 1; i < words.count(); ++i) {
    if (timekey_count == 8 || !dostest::parse_key(words[i], timekey_keys[timekey_count])) {
      dos::terminate(2);
    }
    ++timekey_count;
  }
  timekey_previous = dos::interrupt_vector(kUserTimer);
  timekey_ticks_left = static_cast<uint16_t>(ticks);
  dos::set_interrupt_vector(
      kUserTimer,
      {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&timekey_tick)), dos::own_segment()});
  dostest::keep_resident();
}
