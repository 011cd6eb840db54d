// A deliberately simple second reading of the PWRD rules, kept apart from convert/: the whole
// input in one string, one byte at a time, no blocks and no runs. The fuzzer and the corpus
// test compare the real record loop against it.
#pragma once

#include <string>

namespace reference {

struct ListResult {
  std::string list;  // every line composed before the end or the failure
  bool failed;
};

inline ListResult reference_list(std::string data, bool batch_limits) {
  const std::size_t mark = data.find('\x1a');
  if (mark != std::string::npos) data.resize(mark);
  const std::size_t n = data.size();
  std::size_t i = 0;

  auto next_field = [&](std::string& value) {
    while (i < n && data[i] == ' ') ++i;
    if (i >= n) return false;
    std::string raw;
    if (data[i] == '"') {
      raw += data[i++];
      while (i < n && data[i] != '"') {
        if (data[i] != '\0') raw += data[i];
        ++i;
      }
      if (i < n) ++i;
      while (i < n && data[i] == ' ') ++i;
      if (i < n && data[i] == ',') {
        ++i;
      } else if (i < n && data[i] == '\r') {
        ++i;
        if (i < n && data[i] == '\n') ++i;
      }
    } else {
      bool after_lf = false;
      while (i < n) {
        const char c = data[i++];
        if (c == ',') break;
        if (c == '\r') {
          if (after_lf) {
            after_lf = false;
            continue;
          }
          if (i < n && data[i] == '\n') ++i;
          break;
        }
        if (c == '\n') {
          after_lf = true;
        } else if (c != '\0') {
          after_lf = false;
          raw += c;
        }
      }
    }
    if (raw.size() > 32766) return false;
    std::size_t b = 0;
    while (b < raw.size() && (raw[b] == ' ' || raw[b] == '\t')) ++b;
    if (b < raw.size() && raw[b] == '"') {
      const std::size_t e = raw.find('"', b + 1);
      value = raw.substr(b + 1, e == std::string::npos ? std::string::npos : e - b - 1);
    } else {
      std::size_t e = raw.size();
      while (e > b && raw[e - 1] == ' ') --e;
      value = raw.substr(b, e - b);
    }
    return true;
  };

  ListResult out{"", false};
  std::string value;
  std::string level;
  while (i < n) {
    for (int f = 1; f <= 18; ++f) {
      if (!next_field(value)) {
        out.failed = true;
        return out;
      }
      if (f == 2) level = value;
      if (f == 6) {
        const std::string line = level + std::string(12, ' ') + (batch_limits ? value : "30");
        if (line.size() > 32767) {
          out.failed = true;
          return out;
        }
        out.list += line + "\r\n";
      }
    }
  }
  return out;
}

}  // namespace reference
