// Lines of PWRD text that name their own place: prefix and the line's number, CR LF.
#pragma once

#include <string>

namespace testing_support {

// count lines, numbered from first: prefix + "1\r\n", prefix + "2\r\n", ...
inline std::string numbered_lines(const std::string& prefix, int first, int count) {
  std::string out;
  for (int i = first; i < first + count; ++i)
    out.append(prefix).append(std::to_string(i)).append("\r\n");
  return out;
}

}  // namespace testing_support
