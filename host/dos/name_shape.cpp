// Comparing full paths as DOS shapes their parts.
#include "host/dos/name_shape.hpp"

#include <stddef.h>

namespace dos {
namespace {

constexpr size_t kNameBytes = 8;
constexpr size_t kExtensionBytes = 3;

// Whether only blanks stand between p and the end of its part.
bool ends_part(const char* p) {
  while (*p == ' ') ++p;
  return *p == '\0' || *p == '\\' || *p == ':';
}

// Walks one path a byte of its shaped form at a time.
class ShapedPath {
 public:
  explicit ShapedPath(const char* p) : p_(p) {}

  // The next byte of the shaped path, '\0' at its end.
  char next() {
    for (;;) {
      const char c = *p_;
      if (c == '\0') return '\0';
      ++p_;
      if (c == ' ') continue;  // DOSBox drops blanks from a name: LEVEL LIM.LST is the list there
      if (c == '\\' || c == ':') {
        in_extension_ = false;
        taken_ = 0;
        return c;
      }
      if (c == '.') {
        in_extension_ = true;
        taken_ = 0;
        // An empty extension is no extension: DOS opens NOEXT. as NOEXT.
        if (ends_part(p_)) continue;
        return c;
      }
      if (taken_ < (in_extension_ ? kExtensionBytes : kNameBytes)) {
        ++taken_;
        return c;
      }
      // Dropped: a byte past the name's eight or the extension's three.
    }
  }

 private:
  const char* p_;
  bool in_extension_ = false;
  size_t taken_ = 0;
};

}  // namespace

bool same_shaped_path(const char* a, const char* b) {
  ShapedPath x(a);
  ShapedPath y(b);
  for (;;) {
    const char c = x.next();
    if (c != y.next()) return false;
    if (c == '\0') return true;
  }
}

}  // namespace dos
