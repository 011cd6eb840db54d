// Checks of memcpy, memmove, memset, memcmp, memchr and strlen. Built with -fno-builtin, so every
// call below reaches host/dos/mem.cpp instead of being folded by the compiler.
#include "tests/host/dos/programs/memory_checks.hpp"

#include <stddef.h>

#include "tests/host/dos/programs/checks.hpp"

extern "C" {
void* memcpy(void*, const void*, size_t);
void* memmove(void*, const void*, size_t);
void* memset(void*, int, size_t);
int memcmp(const void*, const void*, size_t);
void* memchr(const void*, int, size_t);
size_t strlen(const char*);
}

namespace dostest {
namespace {

bool equals(const char* a, const char* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Every length from 0 to 11 at every offset from 0 to 3, so that the four-byte steps and the
// bytes after them all count: memcpy and memset touch exactly the bytes asked for.
bool copies_and_clears_every_length() {
  char src[20];
  char dst[20];
  for (int i = 0; i < 20; ++i) src[i] = static_cast<char>('A' + i);
  for (int offset = 0; offset < 4; ++offset) {
    const int from = 3 - offset % 2;  // the source's alignment differs from the target's
    for (int n = 0; n < 12; ++n) {
      for (int i = 0; i < 20; ++i) dst[i] = '.';
      if (memcpy(dst + offset, src + from, n) != dst + offset) return false;
      for (int i = 0; i < 20; ++i) {
        const bool inside = i >= offset && i < offset + n;
        if (dst[i] != (inside ? src[from + i - offset] : '.')) return false;
      }
      // Only the value's low byte counts.
      if (memset(dst + offset, 0x1A5, n) != dst + offset) return false;
      for (int i = 0; i < 20; ++i) {
        const bool inside = i >= offset && i < offset + n;
        if (inside && dst[i] != static_cast<char>(0xA5)) return false;
        if (!inside && dst[i] != '.') return false;
      }
    }
  }
  return true;
}

}  // namespace

void check_memory_functions(OutFile& out) {
  check(out, "memcpy-memset-every-length", copies_and_clears_every_length());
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

  const char z[] = {'a', 'b', 'c', 'd'};
  check(out, "memcmp-first-difference",
        memcmp(z, "abxa", 4) < 0 && memcmp(z, "abca", 4) > 0 && memcmp(z, "abcd", 4) == 0 &&
            memcmp(z, "Abcd", 1) > 0);

  check(out, "memchr",
        memchr(x, 'b', 3) == x + 1 && memchr(x, 0x90, 3) == x + 2 && memchr(x, 'c', 3) == nullptr &&
            memchr(x, 'a', 0) == nullptr);
  const char w[] = {'a', 'b', 'a', 'b'};
  check(out, "memchr-first-and-last", memchr(w, 'b', 4) == w + 1 && memchr(z, 'd', 4) == z + 3);
  check(out, "strlen", strlen("") == 0 && strlen("abc") == 3);
}

}  // namespace dostest
