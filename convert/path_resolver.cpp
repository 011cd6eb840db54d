// Path resolution. Each part is looked up once in its directory, and the path is built by
// appending, so the work grows with the path's length and no faster.
#include "convert/path_resolver.hpp"

#include <vector>

#include "host/failure.hpp"

namespace convert {
namespace {

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

// Appends the spelling of a part to dir, the path resolved so far: as typed if it exists,
// else the first matching entry of dir by name.
void append_part(host::System& sys, std::string& dir, std::string_view typed) {
  const std::size_t base = dir.size();
  dir.append(typed);
  if (sys.exists(dir)) return;
  dir.resize(base);
  std::string best;
  bool found = false;
  const auto match = [&](std::string_view name) {
    if (!same_ignoring_case(name, typed)) return;
    if (!found || name < best) best = std::string(name);
    found = true;
  };
  if (dir.empty()) {
    sys.list_directory(".", match);
  } else {
    sys.list_directory(dir, match);
  }
  dir.append(found ? std::string_view(best) : typed);
}

// The parts of the path after "." and ".." are applied.
std::vector<std::string_view> parts_of(std::string_view typed, bool absolute) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < typed.size()) {
    std::size_t j = i;
    while (j < typed.size() && !is_separator(typed[j])) ++j;
    const std::string_view part = typed.substr(i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.emplace_back("..");  // above the current directory, as this host allows
      }
      continue;
    }
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

std::string resolve_path(host::System& sys, std::string_view text, std::string_view typed) {
  if (sys.is_bad_name(text)) {
    host::signal_failure(host::FailureKind::kBadFileName, host::Site::kOpenPwrd);
  }
  if (typed.size() > sys.max_path()) {
    host::signal_failure(host::FailureKind::kFileNotFound, host::Site::kOpenPwrd);
  }
  if (sys.names_ignore_case()) return std::string(typed);
  const bool absolute = !typed.empty() && is_separator(typed.front());
  std::string path = absolute ? "/" : "";
  for (const std::string_view part : parts_of(typed, absolute)) {
    if (!path.empty() && path.back() != '/') path += '/';
    if (part == "..") {
      path.append(part);
    } else {
      append_part(sys, path, part);
    }
  }
  return path.empty() ? "." : path;
}

}  // namespace convert
