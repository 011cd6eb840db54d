// WTF-8 encoding and decoding of UTF-16 text.
#include "host/win32/wide_text.hpp"

#include <cstdint>

namespace host {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

void append_code_point(std::string& out, char32_t cp) {
  auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(b)); };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xC0 | (cp >> 6));
    byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    byte(0xE0 | (cp >> 12));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  } else {
    byte(0xF0 | (cp >> 18));
    byte(0x80 | ((cp >> 12) & 0x3F));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  }
}

void append_utf16(std::wstring& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<wchar_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
  }
}

struct Decoded {
  char32_t cp;
  std::size_t length;  // bytes taken; 1 with kReplacement for a byte that begins nothing
};

// What a lead byte announces: how many continuation bytes follow, the value bits it holds,
// and the least value that needs this length (anything less is an overlong form).
struct Lead {
  std::size_t extra;
  char32_t bits;
  char32_t least;
};

Lead lead_of(std::uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {1, b & 0x1Fu, 0x80};
  if (b >= 0xE0 && b <= 0xEF) return {2, b & 0x0Fu, 0x800};
  if (b >= 0xF0 && b <= 0xF4) return {3, b & 0x07u, 0x10000};
  return {0, 0, 0};
}

// Decodes the sequence at bytes[at]. Overlong forms and values past U+10FFFF are refused;
// surrogates are taken, since that is what WTF-8 adds to UTF-8.
Decoded decode_at(std::string_view bytes, std::size_t at) {
  const auto first = static_cast<std::uint8_t>(bytes[at]);
  if (first < 0x80) return {first, 1};
  const Lead lead = lead_of(first);
  if (lead.extra == 0 || bytes.size() - at <= lead.extra) return {kReplacement, 1};
  char32_t cp = lead.bits;
  for (std::size_t i = 1; i <= lead.extra; ++i) {
    const auto next = static_cast<std::uint8_t>(bytes[at + i]);
    if ((next & 0xC0) != 0x80) return {kReplacement, 1};
    cp = (cp << 6) | (next & 0x3Fu);
  }
  if (cp < lead.least || cp > 0x10FFFF) return {kReplacement, 1};
  return {cp, lead.extra + 1};
}

}  // namespace

std::string bytes_from_wide(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t u = static_cast<char16_t>(text[i]);
    if (is_high_surrogate(u) && i + 1 < text.size() &&
        is_low_surrogate(static_cast<char16_t>(text[i + 1]))) {
      u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<char16_t>(text[i + 1]) - 0xDC00);
      ++i;
    }
    append_code_point(out, u);
  }
  return out;
}

std::wstring wide_from_bytes(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const Decoded d = decode_at(bytes, at);
    append_utf16(out, d.cp);
    at += d.length;
  }
  return out;
}

}  // namespace host
