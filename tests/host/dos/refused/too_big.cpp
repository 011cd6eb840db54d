// Must not link: image, .bss and stack past one 64 KB segment.
char big[60000];

extern "C" void dos_main() {
  asm volatile("" : : "r"(big));
}
