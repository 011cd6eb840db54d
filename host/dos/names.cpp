// The colon device names.
#include "host/dos/names.hpp"

#include <stddef.h>

#include "core/upper_case.hpp"

namespace dos {
namespace {

constexpr std::string_view kColonDevices[] = {
    "KYBD:", "SCRN:", "CONS:", "COM1:", "COM2:", "LPT1:", "LPT2:", "LPT3:", "PIPE:"};

bool is_colon_device(const char* p, size_t n) {
  for (std::string_view name : kColonDevices) {
    if (core::same_upper_cased({p, n}, name)) return true;
  }
  return false;
}

}  // namespace

// resolve_full asks this before it looks up the drive, so Z:\COM1: is a bad file name even where
// drive Z does not exist.
bool names_colon_device(std::string_view path) {
  const char* p = path.data();
  size_t n = path.size();
  if (n >= 2 && p[1] == ':') {  // a drive
    p += 2;
    n -= 2;
  }
  size_t start = 0;
  // i runs to n itself, since no separator ends the last part: C:\X\COM1: gives an empty part, X,
  // then COM1:, which matches.
  for (size_t i = 0; i <= n; ++i) {
    if (i == n || p[i] == '\\' || p[i] == '/') {
      if (is_colon_device(p + start, i - start)) return true;
      start = i + 1;
    }
  }
  return false;
}

}  // namespace dos
