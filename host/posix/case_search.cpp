// The case search. Each part is looked up once in its directory, and the path is built by
// appending into fixed storage, so the work grows with the path's length and no faster.
#include "host/posix/case_search.hpp"

#include <array>

#include "core/upper_case.hpp"

namespace host::posix {
namespace {

using core::FailureKind;

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

// The first entry of a directory, by name, that equals the typed part once both are
// upper-cased.
class BestMatch final : public NameVisitor {
 public:
  explicit BestMatch(std::string_view typed) : typed_(typed) {}
  void name(std::string_view entry) override {
    if (entry.size() > best_.size() || !core::same_upper_cased(entry, typed_)) return;
    if (found_ && !(entry < view())) return;
    for (std::size_t i = 0; i < entry.size(); ++i) best_[i] = entry[i];
    size_ = entry.size();
    found_ = true;
  }
  bool found() const { return found_; }
  std::string_view view() const { return {best_.data(), size_}; }

 private:
  std::string_view typed_;
  std::array<char, kMaxName> best_{};
  std::size_t size_ = 0;
  bool found_ = false;
};

class Search {
 public:
  Search(Lookups& lookups, Path& out, std::size_t limit)
      : lookups_(lookups), out_(out), limit_(limit) {}

  bool run(std::string_view typed) {
    const bool absolute = !typed.empty() && is_separator(typed.front());
    out_.cut_to(0);
    if (absolute && !out_.append("/", limit_)) return false;
    std::size_t i = 0;
    while (i < typed.size()) {
      std::size_t j = i;
      while (j < typed.size() && !is_separator(typed[j])) ++j;
      const std::string_view part(typed.data() + i, j - i);
      i = j + 1;
      if (part.empty() || part == ".") continue;
      if (part == ".." && absolute && out_.size == 1) continue;  // the root's parent is itself
      if (out_.size > (absolute ? 1u : 0u) && !out_.append("/", limit_)) return false;
      // ".." stays for the kernel to follow, from where the parts before it lead: after a
      // linked directory that is the link target's parent, not the link's own directory.
      if (!(part == ".." ? out_.append(part, limit_) : append_part(part))) return false;
    }
    if (out_.size == 0 && !out_.append(".", limit_)) return false;
    return !ends_in_separator(typed) || out_.view().back() == '/' || out_.append("/", limit_);
  }

 private:
  // Whether the path resolved so far, with spelling appended, names something.
  bool try_spelling(std::string_view spelling, std::size_t base, bool& fits) {
    out_.cut_to(base);
    fits = out_.append(spelling, limit_);
    return fits && lookups_.exists(out_.c_str());
  }

  // Appends the spelling of a part: as typed if it exists, else upper-cased if that exists,
  // else the first matching entry of its directory by name. A directory that cannot be
  // listed hides nothing that the first two find.
  bool append_part(std::string_view typed) {
    const std::size_t base = out_.size;
    bool fits = true;
    if (try_spelling(typed, base, fits)) return true;
    if (!fits) return false;
    std::array<char, kMaxName> upper{};
    if (typed.size() <= upper.size()) {
      for (std::size_t k = 0; k < typed.size(); ++k) upper[k] = core::upper_case(typed[k]);
      const std::string_view upper_view(upper.data(), typed.size());
      if (upper_view != typed && try_spelling(upper_view, base, fits)) return true;
    }
    out_.cut_to(base);
    BestMatch best(typed);
    lookups_.list_directory(out_.size == 0 ? "." : out_.c_str(), best);
    return out_.append(best.found() ? best.view() : typed, limit_);
  }

  // A trailing separator names a directory, as the kernel takes it: it is kept, so that a
  // file named that way fails to open.
  static bool ends_in_separator(std::string_view typed) {
    return !typed.empty() && is_separator(typed.back());
  }

  Lookups& lookups_;
  Path& out_;
  std::size_t limit_;
};

}  // namespace

Result case_search(Lookups& lookups, std::string_view typed, Path& out, std::size_t limit) {
  if (typed.size() > limit || !Search(lookups, out, limit).run(typed)) {
    return {FailureKind::kFileNotFound};
  }
  return {};
}

}  // namespace host::posix
