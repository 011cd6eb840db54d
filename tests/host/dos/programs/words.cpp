// Command-tail words and hexadecimal numbers for the test programs.
#include "tests/host/dos/programs/words.hpp"

#include "host/dos/dos_services.hpp"

namespace dostest {
namespace {

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

}  // namespace

Words::Words() {
  const char* tail = dos::command_tail();
  int n = 0;
  // Stopping at 127 leaves room for the closing NUL in the 128-byte text_.
  while (n < 127 && tail[n] != '\r') {
    text_[n] = tail[n];
    ++n;
  }
  text_[n] = '\0';
  // Blanks become NUL as the scan passes, so a character after a NUL starts a word and a run of
  // blanks yields no empty words.
  for (int i = 0; i < n && count_ < kMax; ++i) {
    if (text_[i] == ' ') {
      text_[i] = '\0';
    } else if (i == 0 || text_[i - 1] == '\0') {
      word_[count_++] = &text_[i];
    }
  }
}

bool parse_hex(const char* word, uint32_t& value) {
  value = 0;
  int digits = 0;
  for (; *word != '\0'; ++word, ++digits) {
    char c = upper(*word);
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    // Digits past the eighth push the top ones out; the count below then rejects the word, with
    // value already overwritten.
    value = value << 4 | digit;
  }
  return digits > 0 && digits <= 8;
}

bool parse_key(const char* word, uint16_t& key) {
  int length = 0;
  while (word[length] != '\0') ++length;
  if (length != 5 || word[2] != ':') return false;
  const char scan[3] = {word[0], word[1], '\0'};
  uint32_t s, c;
  if (!parse_hex(scan, s) || !parse_hex(word + 3, c)) return false;
  // Two digits each keep both halves below 100h: "1E:61" gives 1E61h.
  key = static_cast<uint16_t>(s << 8 | c);
  return true;
}

bool same_word(const char* a, const char* b) {
  for (; *a != '\0' && upper(*a) == upper(*b); ++a, ++b) {
  }
  // Equal only if both texts ended together, so "OF" does not match "OFF".
  return upper(*a) == upper(*b);
}

}  // namespace dostest
