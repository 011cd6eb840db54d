// Path resolution. Each part is looked up once in its directory, and the path is built by
// appending into fixed storage, so the work grows with the path's length and no faster.
#include "convert/path_resolver.hpp"

#include "convert/dos_path.hpp"
#include "convert/trap.hpp"
#include "convert/upper_case.hpp"

namespace convert {
namespace {

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

// A path longer than the host can open names no file it can open: a failure of the opening
// the path is for, at site.
[[noreturn]] void too_long_path(host::Site site) {
  signal_failure(host::FailureKind::kFileNotFound, site);
}

// Appends bytes to the path of the PWRD file; a path that outgrows the host's limit names no
// file it can open.
void append(PathBuffer& path, std::string_view bytes, std::size_t limit,
            host::Site site = host::Site::kOpenPwrd) {
  if (bytes.size() > limit - path.size) too_long_path(site);
  for (char c : bytes) path.bytes[path.size++] = c;
  path.bytes[path.size] = '\0';
}

void cut_to(PathBuffer& path, std::size_t size) {
  path.size = size;
  path.bytes[size] = '\0';
}

// The first entry of a directory, by name, that equals the typed part once both are
// upper-cased.
class BestMatch final : public host::NameVisitor {
 public:
  explicit BestMatch(std::string_view typed) : typed_(typed) {}
  void name(std::string_view entry) override {
    if (entry.size() > best_.size() || !same_upper_cased(entry, typed_)) return;
    if (found_ && !(entry < view())) return;
    for (std::size_t i = 0; i < entry.size(); ++i) best_[i] = entry[i];
    size_ = entry.size();
    found_ = true;
  }
  bool found() const { return found_; }
  std::string_view view() const { return {best_.data(), size_}; }

 private:
  std::string_view typed_;
  std::array<char, host::kMaxName> best_{};
  std::size_t size_ = 0;
  bool found_ = false;
};

// Appends the spelling of a part to path, the path resolved so far: as typed if it exists,
// else the first matching entry of its directory by name.
void append_part(host::System& sys, PathBuffer& path, std::string_view typed, std::size_t limit) {
  const std::size_t base = path.size;
  append(path, typed, limit);
  if (sys.exists(path.c_str())) return;
  cut_to(path, base);
  BestMatch best(typed);
  sys.list_directory(path.size == 0 ? "." : path.c_str(), best);
  append(path, best.found() ? best.view() : typed, limit);
}

// Removes the last part of the path, with its separator; false when there is none to remove
// (the path is empty, the root, or ends in "..").
bool drop_last_part(PathBuffer& path, bool absolute) {
  const std::size_t floor = absolute ? 1 : 0;
  if (path.size <= floor) return false;
  std::size_t start = path.size;
  while (start > floor && path.bytes[start - 1] != '/') --start;
  const std::string_view last(path.bytes.data() + start, path.size - start);
  if (last == "..") return false;
  cut_to(path, start > floor ? start - 1 : floor);
  return true;
}

void resolve_by_case_search(host::System& sys, std::string_view typed, PathBuffer& out,
                            std::size_t limit) {
  const bool absolute = !typed.empty() && is_separator(typed.front());
  cut_to(out, 0);
  if (absolute) append(out, "/", limit);
  std::size_t i = 0;
  while (i < typed.size()) {
    std::size_t j = i;
    while (j < typed.size() && !is_separator(typed[j])) ++j;
    const std::string_view part(typed.data() + i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") continue;
    if (part == ".." && (drop_last_part(out, absolute) || absolute)) continue;
    if (out.size > (absolute ? 1u : 0u)) append(out, "/", limit);
    if (part == "..") {
      append(out, part, limit);  // above the current directory, as this host allows
    } else {
      append_part(sys, out, part, limit);
    }
  }
  if (out.size == 0) append(out, ".", limit);
}

void copy_dos_path(const DosPath& path, PathBuffer& out, host::Site site) {
  cut_to(out, 0);
  append(out, path.view(), out.bytes.size() - 1, site);
}

// DOS names: the drive, the current directory of that drive, then the rest. A failure is one
// of the opening that the path is for, at site.
void resolve_dos(host::System& sys, std::string_view typed, PathBuffer& out, host::Site site) {
  const char drive = dos_path_drive(typed, sys.current_drive());
  std::array<char, kDosPathMax> dir{};
  std::size_t dir_size = 0;
  if (!sys.current_directory(upper_case(drive), dir.data(), dir.size(), dir_size)) {
    signal_failure(host::FailureKind::kDeviceUnavailable, site);
  }
  DosPath full;
  if (!resolve_dos_path(typed, sys.current_drive(), {dir.data(), dir_size}, full)) {
    signal_failure(host::FailureKind::kBadFileName, site);
  }
  copy_dos_path(full, out, site);
}

}  // namespace

void resolve_path(host::System& sys, std::string_view typed, bool too_long, PathBuffer& out) {
  const std::size_t limit = sys.max_path() < host::kMaxPath ? sys.max_path() : host::kMaxPath;
  if (too_long || typed.size() > limit) too_long_path(host::Site::kOpenPwrd);
  if (sys.is_bad_name(typed)) {
    signal_failure(host::FailureKind::kBadFileName, host::Site::kOpenPwrd);
  }
  switch (sys.names()) {
    case host::Names::kHost:
      cut_to(out, 0);
      append(out, typed, limit);
      return;
    case host::Names::kDos:
      resolve_dos(sys, typed, out, host::Site::kOpenPwrd);
      return;
    case host::Names::kCaseSearch:
      resolve_by_case_search(sys, typed, out, limit);
      return;
  }
}

void resolve_list_path(host::System& sys, PathBuffer& out) {
  cut_to(out, 0);
  if (sys.names() == host::Names::kDos) {
    resolve_dos(sys, kListName, out, host::Site::kOpenList);
    return;
  }
  append(out, kListName, out.bytes.size() - 1, host::Site::kOpenList);
}

}  // namespace convert
