// Must not link: image, .bss and stack past one 64 KB segment.
char big[60000];

int main(int, char**) {
  asm volatile("" : : "r"(big));
  return 0;
}
