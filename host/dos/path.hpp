// The DOS way of resolving a file name to a full path, such as C:\PCB\MAIN\PWRD: the rule
// itself is pure, and the current drive and directories come through an interface, so the
// unit tests on any host run it without DOS.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "host/common/dos_limits.hpp"
#include "host/seam/path.hpp"
#include "host/seam/system.hpp"

namespace dos {

// A resolved full path, e.g. C:\PCB\MAIN\PWRD. Not NUL-terminated: view() gives the text.
struct DosPath {
  std::array<char, host::kDosMaxPath> bytes{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {bytes.data(), size}; }
};

// The drive a path names: its first character upper-cased when its second is ':', else
// current_drive (an upper-case letter).
char dos_path_drive(std::string_view path, char current_drive);

// Resolves path into out as DOS names files. current_drive: 'A'..'Z'. current_dir: the
// current directory of the drive that dos_path_drive gives, as DOS function 47h returns it:
// no drive, no leading or trailing backslash, "" for the root (e.g. "PCB\MAIN"); its
// components count as already resolved, and ".." in path may remove them.
//
// "\" and "/" both separate components; the result uses "\" and has a-z upper-cased. Empty
// and "." components are dropped; ".." removes the component before it. Returns false when
// the path is a bad file name (out is then unspecified): a wildcard, a control character or
// one of " + , : ; < = > [ ] | outside the drive colon, a drive that is not a letter, a name
// with a second dot, a component that begins with a dot and is neither "." nor "..", ".."
// above the root, or a full path that grows beyond host::kDosMaxPath at any step. A path is never
// cut to a shorter one.
bool resolve_dos_path(std::string_view path, char current_drive, std::string_view current_dir,
                      DosPath& out);

// The current drive and the current directory of each drive, as DOS gives them.
class CurrentDirectories {
 public:
  // 'A' to 'Z'.
  virtual char current_drive() = 0;
  // The current directory of drive ('A' to 'Z') as DOS gives it (no drive, no leading or
  // trailing backslash; empty at the root), written into out; false when the drive does not
  // exist.
  virtual bool current_directory(char drive, char* out, std::size_t cap, std::size_t& size) = 0;

 protected:
  ~CurrentDirectories() = default;
};

// How the DOS host resolves a name that the operator typed or the tool names: a path longer
// than DOS takes fails (kFileNotFound), as does a bad file name or a name with a device's
// colon (kBadFileName) and a drive that does not exist (kDeviceUnavailable); else out is the
// full path, as resolve_dos_path gives it.
host::Result resolve_full(std::string_view typed, CurrentDirectories& dirs, host::Path& out);

}  // namespace dos
