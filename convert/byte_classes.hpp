// The classes of bytes that the PWRD field rules name, declared once as data. The field
// rules, the block index's byte-by-byte way, its vector compares and its lookup tables all
// come from these lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace convert {

inline constexpr std::uint8_t kEndOfData = 0x1A;  // Ctrl-Z: nothing after it is data
inline constexpr std::uint8_t kComma = ',';       // ends an unquoted field on the same line
inline constexpr std::uint8_t kCr = '\r';         // ends a line, with one LF after it
inline constexpr std::uint8_t kLf = '\n';         // after a CR, part of its line end
inline constexpr std::uint8_t kQuote = '"';       // opens and closes a quoted field
inline constexpr std::uint8_t kNul = '\0';        // dropped wherever it is collected
inline constexpr std::uint8_t kBlank = ' ';       // skipped before a field; a tab is not
inline constexpr std::uint8_t kTab = '\t';

// A set of byte values, given as a short list. A class of one or two bytes is tested by
// compares, a larger one by a 256-entry table.
template <std::size_t N>
struct ByteClass {
  std::array<std::uint8_t, N> bytes;
  std::array<bool, 256> in;  // in[b]: b is one of bytes

  constexpr bool has(std::uint8_t b) const {
    if constexpr (N == 1) {
      return b == bytes[0];
    } else if constexpr (N == 2) {
      return b == bytes[0] || b == bytes[1];
    } else {
      return in[b];
    }
  }
  constexpr bool has(char c) const { return has(static_cast<std::uint8_t>(c)); }
};

template <typename... B>
constexpr ByteClass<sizeof...(B)> byte_class(B... b) {
  ByteClass<sizeof...(B)> c{{static_cast<std::uint8_t>(b)...}, {}};
  for (std::uint8_t x : c.bytes) c.in[x] = true;
  return c;
}

// Bytes that end the run of collected bytes of an unquoted field: a comma or a CR ends it, an
// LF and a NUL are dropped.
inline constexpr auto kUnquotedStop = byte_class(kComma, kCr, kLf, kNul);
// Bytes that end the run of collected bytes of a quoted field: its closing quote, or a NUL,
// which is dropped.
inline constexpr auto kQuotedStop = byte_class(kQuote, kNul);
// Bytes that make a block not "whole lines", whatever their place: each changes how the fields
// around it split, or ends the data. (CRs and LFs out of their pair do so too; that is a rule
// of pairs, not of bytes.)
inline constexpr auto kLineBreaker = byte_class(kComma, kQuote, kNul, kEndOfData);
// Blanks dropped before a value, and after it.
inline constexpr auto kLeadingBlank = byte_class(kBlank, kTab);
inline constexpr auto kTrailingBlank = byte_class(kBlank);

// A 16-entry table for a vector byte shuffle by each byte's low half: entry i is the one byte
// of the class whose low half is i, or 0x80 where there is none. A shuffle gives 0 for a byte
// of 0x80 or more, so a byte is in the class exactly when it equals its entry. This needs each
// byte of the class to be below 0x80 and to have a low half of its own.
template <std::size_t N>
constexpr bool has_low_half_table(const ByteClass<N>& c) {
  std::array<bool, 16> used{};
  for (std::uint8_t b : c.bytes) {
    if (b >= 0x80 || used[b & 0x0F]) return false;
    used[b & 0x0F] = true;
  }
  return true;
}
template <std::size_t N>
constexpr std::array<std::uint8_t, 16> low_half_table(const ByteClass<N>& c) {
  std::array<std::uint8_t, 16> t{};
  t.fill(0x80);
  for (std::uint8_t b : c.bytes) t[b & 0x0F] = b;
  return t;
}
// What the shuffle and compare make of byte b: true when b equals its entry.
constexpr bool low_half_match(const std::array<std::uint8_t, 16>& t, std::uint8_t b) {
  const std::uint8_t looked_up = (b & 0x80) != 0 ? 0 : t[b & 0x0F];
  return looked_up == b;
}
// True when the table finds exactly the class's bytes, every byte value tried.
template <std::size_t N>
constexpr bool low_half_table_is_exact(const ByteClass<N>& c) {
  if (!has_low_half_table(c)) return false;
  const auto t = low_half_table(c);
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    if (low_half_match(t, byte) != c.in[byte]) return false;
  }
  return true;
}

}  // namespace convert
