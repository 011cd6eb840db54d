// The DOS way of resolving a file name to a full path. Views are taken apart by pointer and
// length only, so that nothing from the library comes out of line in the freestanding build.
#include "host/dos/path.hpp"

#include "core/upper_case.hpp"
#include "host/dos/names.hpp"

namespace dos {

using core::upper_case;

namespace {

constexpr std::size_t kRootSize = 3;  // "C:\"

constexpr bool has_drive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':';
}

constexpr bool is_separator(char c) {
  return c == '\\' || c == '/';
}

constexpr bool is_letter(char c) {
  const char u = upper_case(c);
  return u >= 'A' && u <= 'Z';
}

// Bytes that no DOS name holds. Bytes 80h to FFh and blanks are ordinary name bytes.
constexpr bool is_bad_name_byte(char c) {
  if (static_cast<unsigned char>(c) < 0x20) return true;
  switch (c) {
    case '*':
    case '?':
    case '"':
    case '+':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|':
      return true;
    default:
      return false;
  }
}

bool holds_bad_byte(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (is_bad_name_byte(p[i])) return true;
  }
  return false;
}

// Appends one byte; false when the full path would grow beyond its limit.
bool append(DosPath& out, char c) {
  if (out.size >= host::kDosMaxPath) return false;
  out.bytes[out.size++] = c;
  return true;
}

// Removes the last component; false at the root, which has none.
bool drop_last(DosPath& out) {
  if (out.size <= kRootSize) return false;
  std::size_t i = out.size - 1;
  while (out.bytes[i] != '\\') --i;
  out.size = i < kRootSize ? kRootSize : i;
  return true;
}

// Appends a name behind a backslash, unless out is the root, which ends in one already.
bool append_name(DosPath& out, const char* p, std::size_t n, bool upper) {
  if (out.size > kRootSize && !append(out, '\\')) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!append(out, upper ? upper_case(p[i]) : p[i])) return false;
  }
  return true;
}

std::size_t count_dots(const char* p, std::size_t n) {
  std::size_t dots = 0;
  for (std::size_t i = 0; i < n; ++i) dots += p[i] == '.';
  return dots;
}

// Applies one component of the typed path to out.
bool apply_component(DosPath& out, const char* p, std::size_t n) {
  if (n == 0) return true;  // a doubled or trailing separator
  if (p[0] == '.') {
    if (n == 1) return true;
    if (n == 2 && p[1] == '.') return drop_last(out);
    return false;  // ".X", "...": no name begins with a dot
  }
  if (count_dots(p, n) > 1) return false;
  return append_name(out, p, n, true);
}

}  // namespace

char dos_path_drive(std::string_view path, char current_drive) {
  return has_drive(path) ? upper_case(path[0]) : current_drive;
}

bool resolve_dos_path(std::string_view path, char current_drive, std::string_view current_dir,
                      DosPath& out) {
  const char* p = path.data();
  std::size_t n = path.size();
  if (has_drive(path)) {
    if (!is_letter(p[0])) return false;
    p += 2;
    n -= 2;
  }
  if (holds_bad_byte(p, n)) return false;

  out.size = 0;
  out.bytes[out.size++] = dos_path_drive(path, current_drive);
  out.bytes[out.size++] = ':';
  out.bytes[out.size++] = '\\';
  if ((n == 0 || !is_separator(p[0])) && !current_dir.empty() &&
      !append_name(out, current_dir.data(), current_dir.size(), false)) {
    return false;
  }

  std::size_t start = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    if (i == n || is_separator(p[i])) {
      if (!apply_component(out, p + start, i - start)) return false;
      start = i + 1;
    }
  }
  return true;
}

host::Result resolve_full(std::string_view typed, CurrentDirectories& dirs, host::Path& out) {
  using core::FailureKind;
  if (typed.size() > host::kMaxPath) return {FailureKind::kFileNotFound};
  if (names_colon_device(typed)) return {FailureKind::kBadFileName};
  const char current = dirs.current_drive();
  const char drive = dos_path_drive(typed, current);
  std::array<char, host::kDosMaxPath> dir{};
  std::size_t dir_size = 0;
  if (!dirs.current_directory(drive, dir.data(), dir.size(), dir_size)) {
    return {FailureKind::kDeviceUnavailable};
  }
  DosPath full;
  if (!resolve_dos_path(typed, current, {dir.data(), dir_size}, full)) {
    return {FailureKind::kBadFileName};
  }
  out.cut_to(0);
  if (!out.append(full.view())) return {FailureKind::kFileNotFound};
  return {};
}

}  // namespace dos
