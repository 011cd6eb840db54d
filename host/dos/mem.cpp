// The memory functions that GCC emits calls to (struct copies, array clears, counted loops),
// for a program linked without a C library. DS = ES always holds, so the string instructions
// need no segment set-up. Copies and clears move four bytes a step where they can: the string
// instructions are what a 386 and an emulator of one do fastest.
#include <stddef.h>

extern "C" {

void* memcpy(void* dst, const void* src, size_t n) {
  void* d = dst;
  size_t words = n / 4;
  asm volatile("rep movsl" : "+D"(d), "+S"(src), "+c"(words) : : "memory");
  size_t rest = n % 4;
  asm volatile("rep movsb" : "+D"(d), "+S"(src), "+c"(rest) : : "memory");
  return dst;
}

void* memmove(void* dst, const void* src, size_t n) {
  if (dst <= src || static_cast<const char*>(src) + n <= dst) return memcpy(dst, src, n);
  // Overlap with the target above the source: copy from the last byte down.
  void* d = static_cast<char*>(dst) + n - 1;
  const void* s = static_cast<const char*>(src) + n - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
  return dst;
}

void* memset(void* dst, int value, size_t n) {
  const unsigned byte = static_cast<unsigned char>(value);
  void* d = dst;
  size_t words = n / 4;
  asm volatile("rep stosl" : "+D"(d), "+c"(words) : "a"(byte * 0x01010101u) : "memory");
  size_t rest = n % 4;
  asm volatile("rep stosb" : "+D"(d), "+c"(rest) : "a"(byte) : "memory");
  return dst;
}

int memcmp(const void* a, const void* b, size_t n) {
  if (n == 0) return 0;
  const unsigned char* p = static_cast<const unsigned char*>(a);
  const unsigned char* q = static_cast<const unsigned char*>(b);
  // After REPE CMPSB, SI and DI are one past the last pair compared.
  asm volatile("repe cmpsb" : "+S"(p), "+D"(q), "+c"(n) : : "memory", "cc");
  return p[-1] == q[-1] ? 0 : p[-1] < q[-1] ? -1 : 1;
}

void* memchr(const void* s, int c, size_t n) {
  if (n == 0) return nullptr;
  const unsigned char* p = static_cast<const unsigned char*>(s);
  // After REPNE SCASB, DI is one past the last byte looked at.
  asm volatile("repne scasb" : "+D"(p), "+c"(n) : "a"(c) : "memory", "cc");
  return p[-1] == static_cast<unsigned char>(c) ? const_cast<unsigned char*>(p - 1) : nullptr;
}

size_t strlen(const char* s) {
  size_t n = ~size_t{0};
  asm volatile("repne scasb" : "+D"(s), "+c"(n) : "a"(0) : "memory", "cc");
  // CX counts down once for each byte looked at, the NUL included.
  return ~n - 1;
}

}  // extern "C"
