// Path resolution.
#include "convert/path_resolver.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "host/failure.hpp"

namespace convert {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 0x20);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 0x20);
    if (x != y) return false;
  }
  return true;
}

bool exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

std::string join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

// The spelling of name in dir: as typed if it exists, else the first matching entry by name.
std::string find_part(const std::string& dir, std::string_view typed) {
  if (exists(join(dir, typed))) return std::string(typed);
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.empty() ? "." : dir.c_str()), closedir);
  if (!d) return std::string(typed);
  std::string best;
  bool found = false;
  while (const dirent* e = readdir(d.get())) {
    const std::string_view name(e->d_name);
    if (!same_ignoring_case(name, typed)) continue;
    if (!found || name < best) best = std::string(name);
    found = true;
  }
  return found ? best : std::string(typed);
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool is_bad_name(std::string_view text) {
  if (text.size() >= 2 && text[1] == ':') return true;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '*' || c == '?') return true;
  }
  return false;
}

std::string resolve_path(std::string_view text, std::string_view typed) {
  if (is_bad_name(text)) {
    host::signal_failure(host::FailureKind::kBadFileName, host::Site::kOpenPwrd);
  }
  const bool absolute = !typed.empty() && is_separator(typed.front());
  std::vector<std::string> parts;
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
    parts.emplace_back(part);
  }
  std::string path = absolute ? "/" : "";
  for (const std::string& part : parts) {
    path = join(path, part == ".." ? part : find_part(path, part));
  }
  return path.empty() ? "." : path;
}

}  // namespace convert
