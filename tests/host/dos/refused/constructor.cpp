// Must not link: a global whose constructor nothing would run.
struct Counted {
  int value;
  Counted();
};
Counted::Counted() : value(3) {}
Counted counted;

extern "C" void dos_main() {
  asm volatile("" : : "r"(counted.value));
}
