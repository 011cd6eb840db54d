// UPPER.COM VECTOR REGISTER: stays resident with a hook on interrupt VECTOR (hexadecimal: 10,
// 16, 21) that chains to the handler before it and then changes the upper half of REGISTER
// (EAX, EBX, ECX, EDX, ESI or EDI), leaving its 16-bit half as the handler gave it.
// UPPER.COM VECTOR OFF: puts back the vector that the resident hook replaced; its memory stays
// taken until DOS ends. Exit code 2 for bad arguments, 1 when the vector is not the hook.
#include "host/dos/dos_services.hpp"
#include "host/dos/far_memory.hpp"
#include "tests/host/dos/programs/resident.hpp"
#include "tests/host/dos/programs/words.hpp"

// Read by upper_hook.S.
extern "C" {
dos::FarPtr upper_previous;
uint8_t upper_register;
void upper_hook();
}

namespace {

constexpr const char* kRegisters[] = {"EAX", "EBX", "ECX", "EDX", "ESI", "EDI"};
constexpr uint16_t kCompared = 16;  // bytes of the hook that must match to count as ours

uint16_t offset_of(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// Whether the vector points at a copy of this program's hook.
bool is_hook(dos::FarPtr v) {
  if (v.offset != offset_of(reinterpret_cast<const void*>(&upper_hook))) return false;
  uint8_t theirs[kCompared];
  dos::far_read(v, theirs, kCompared);
  const auto* ours = reinterpret_cast<const uint8_t*>(&upper_hook);
  for (uint16_t i = 0; i < kCompared; ++i) {
    if (theirs[i] != ours[i]) return false;
  }
  return true;
}

}  // namespace

int main(int, char**) {
  dostest::Words words;
  uint32_t vector;
  if (!dostest::parse_hex(words[0], vector) || vector > 0xFF) dos::terminate(2);
  const auto number = static_cast<uint8_t>(vector);
  const dos::FarPtr now = dos::interrupt_vector(number);
  if (dostest::same_word(words[1], "OFF")) {
    if (!is_hook(now)) dos::terminate(1);
    dos::FarPtr previous;
    dos::far_read({offset_of(&upper_previous), now.segment}, &previous, sizeof previous);
    dos::set_interrupt_vector(number, previous);
    dos::terminate(0);
  }
  int which = 0;
  while (which < 6 && !dostest::same_word(words[1], kRegisters[which])) ++which;
  if (which == 6) dos::terminate(2);
  upper_register = static_cast<uint8_t>(which);
  upper_previous = now;
  dos::set_interrupt_vector(number, {offset_of(reinterpret_cast<const void*>(&upper_hook)),
                                     dos::own_segment()});
  dostest::keep_resident();
}
