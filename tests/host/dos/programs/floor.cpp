// FLOOR.COM IN OUT: copies IN to OUT in 512-byte blocks, the tool's own block size, as the
// least that converting IN into OUT can cost. Exit code 0, or 1 when a file call failed.
#include "host/dos/dos_services.hpp"
#include "tests/host/dos/programs/words.hpp"

namespace {

uint8_t block[512];

}  // namespace

int main(int, char**) {
  dostest::Words words;
  dos::Result in = dos::open(words[0], dos::kAccessRead | dos::kShareCompatibility);
  if (in.failed) dos::terminate(1);
  dos::Result out = dos::create(words[1], 0);
  if (out.failed) dos::terminate(1);
  for (;;) {
    dos::Result r = dos::read(in.value, block, sizeof block);
    if (r.failed) dos::terminate(1);
    if (r.value == 0) break;
    dos::Result w = dos::write(out.value, block, r.value);
    if (w.failed || w.value != r.value) dos::terminate(1);
  }
  bool closed = !dos::close(out.value).failed;
  dos::close(in.value);
  dos::terminate(closed ? 0 : 1);
}
