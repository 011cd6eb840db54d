// A path as a host opens it: NUL-ended, in fixed storage at the host's own limit. It only
// grows by whole parts, and a part that does not fit fails the growing: a path is never cut
// to a shorter one, which could name another file.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "host_limits.hpp"

namespace host {

struct Path {
  std::array<char, kMaxPath + 1> bytes{};
  std::size_t size = 0;

  const char* c_str() const { return bytes.data(); }
  std::string_view view() const { return {bytes.data(), size}; }

  // Appends text; false, with the path as it was, when the result would be longer than limit
  // (at most kMaxPath).
  bool append(std::string_view text, std::size_t limit = kMaxPath) {
    if (limit > kMaxPath) limit = kMaxPath;
    if (size > limit || text.size() > limit - size) return false;
    for (char c : text) bytes[size++] = c;
    bytes[size] = '\0';
    return true;
  }
  // Keeps the first n bytes.
  void cut_to(std::size_t n) {
    size = n;
    bytes[n] = '\0';
  }
};

}  // namespace host
