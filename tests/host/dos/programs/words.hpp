// The words of a test program's command tail (split at blanks), and hexadecimal numbers in them.
#pragma once

#include <stdint.h>

namespace dostest {

// The command tail split at blanks, each word a NUL-ended copy.
class Words {
 public:
  Words();
  int count() const { return count_; }
  // The n-th word from 0, or "" past the last.
  const char* operator[](int n) const { return n < count_ ? word_[n] : ""; }

 private:
  static constexpr int kMax = 24;
  char text_[128];
  const char* word_[kMax];
  int count_ = 0;
};

// Parses hexadecimal digits (either case) into value; false for an empty word, another
// character or more than 8 digits.
bool parse_hex(const char* word, uint32_t& value);
// Parses "SS:CC", a scan code and a character in hexadecimal, into the BIOS key word SSCCh.
bool parse_key(const char* word, uint16_t& key);
// Whether two NUL-ended texts are equal, ignoring the case of a to z.
bool same_word(const char* a, const char* b);

}  // namespace dostest
