// Must not link: a global whose constructor nothing would run.
struct Counted {
  int value;
  Counted();
};
Counted::Counted() : value(3) {}
Counted counted;

int main(int, char**) {
  asm volatile("" : : "r"(counted.value));
  return 0;
}
