// The DOS way of resolving a file name to a full path, such as C:\PCB\MAIN\PWRD. Pure and
// freestanding: no heap, no exceptions, nothing out of line, so the DOS build can use it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace convert {

inline constexpr std::size_t kDosPathMax = 129;  // longest full path

// A resolved full path, e.g. C:\PCB\MAIN\PWRD. Not NUL-terminated: view() gives the text.
struct DosPath {
  std::array<char, kDosPathMax> bytes{};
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
// above the root, or a full path that grows beyond kDosPathMax at any step. A path is never
// cut to a shorter one.
bool resolve_dos_path(std::string_view path, char current_drive, std::string_view current_dir,
                      DosPath& out);

}  // namespace convert
