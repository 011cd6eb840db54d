// Checks of memcpy, memmove, memset, memcmp and memchr. Built with -fno-builtin, so every call
// below reaches host/dos/mem.cpp instead of being folded by the compiler.
#include "tests/dos/programs/memory_checks.hpp"

#include <stddef.h>

#include "tests/dos/programs/checks.hpp"

extern "C" {
void* memcpy(void*, const void*, size_t);
void* memmove(void*, const void*, size_t);
void* memset(void*, int, size_t);
int memcmp(const void*, const void*, size_t);
void* memchr(const void*, int, size_t);
}

namespace dostest {
namespace {

bool equals(const char* a, const char* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

void check_memory_functions(OutFile& out) {
  char b[16];
  for (int i = 0; i < 16; ++i) b[i] = static_cast<char>('a' + i);
  check(out, "memcpy", memcpy(b + 8, b, 4) == b + 8 && equals(b + 8, "abcdmnop", 8));

  for (int i = 0; i < 16; ++i) b[i] = static_cast<char>('a' + i);
  check(out, "memmove-up", memmove(b + 2, b, 6) == b + 2 && equals(b, "ababcdefij", 10));
  for (int i = 0; i < 16; ++i) b[i] = static_cast<char>('a' + i);
  check(out, "memmove-down", memmove(b, b + 2, 6) == b && equals(b, "cdefghghij", 10));
  // The backward copy sets the direction flag; later string instructions must count up again.
  memcpy(b, "0123", 4);
  check(out, "memmove-clears-direction", equals(b, "0123", 4));

  check(out, "memset", memset(b + 1, 'z', 3) == b + 1 && equals(b, "0zzz", 4));
  check(out, "memset-zero-length", memset(b, 'q', 0) == b && b[0] == '0');

  const char x[] = {'a', 'b', static_cast<char>(0x90)};
  const char y[] = {'a', 'b', 0x10};
  check(out, "memcmp",
        memcmp(x, x, 3) == 0 && memcmp(x, y, 2) == 0 && memcmp(x, y, 3) > 0 &&
            memcmp(y, x, 3) < 0 && memcmp(x, y, 0) == 0);

  check(out, "memchr",
        memchr(x, 'b', 3) == x + 1 && memchr(x, 0x90, 3) == x + 2 && memchr(x, 'c', 3) == nullptr &&
            memchr(x, 'a', 0) == nullptr);
}

}  // namespace dostest
