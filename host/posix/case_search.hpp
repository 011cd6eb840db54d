// How this host finds the file that the operator named. POSIX names are case-sensitive but
// the command text is upper-cased, so each part of the path is looked up in its directory:
// pure over the two lookups it makes, so that tables can run it without a disk.
#pragma once

#include <string_view>

#include "host/seam/path.hpp"
#include "host/seam/system.hpp"

namespace host::posix {

// Receives the entry names of a directory, one at a time.
class NameVisitor {
 public:
  virtual void name(std::string_view entry) = 0;

 protected:
  ~NameVisitor() = default;
};

// The lookups a case search makes.
class Lookups {
 public:
  // Whether a name exists (a final link is not followed).
  virtual bool exists(const char* path) = 0;
  // Every entry name of a directory; false when it cannot be read.
  virtual bool list_directory(const char* dir, NameVisitor& each) = 0;

 protected:
  ~Lookups() = default;
};

// Resolves the typed text into out, at most limit bytes. "\" and "/" both separate parts;
// "." is dropped and ".." is kept (but at the root), so that the kernel resolves it as it does
// for every other program: after a linked directory it leads to the link target's parent. A
// trailing separator is kept, so the path names a directory. Each part takes the typed spelling if
// it exists, else its upper-cased spelling (the command text's own) if that exists, else the
// one entry of its directory that matches without regard to the case of a-z (the first, by
// name, if several do). A part that matches nothing stays as typed, so the opening fails on
// it. A path longer than limit fails (kFileNotFound); it is never cut.
Result case_search(Lookups& lookups, std::string_view typed, Path& out, std::size_t limit);

}  // namespace host::posix
