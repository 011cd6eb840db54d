// The Windows host's own file calls, for the tests that run the core over a real disk, and what
// its naming rules make of a text the other hosts read otherwise.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host/win32/system.hpp"

namespace testing_support {

inline host::System& real_system() {
  return host::win32::system();
}

// A drive path that names no file: on Windows a drive prefix is a good name, and a drive that
// does not exist fails at the opening.
inline std::string drive_that_names_nothing() {
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'Z'; letter >= 'A'; --letter) {
    if ((drives & (1u << (letter - 'A'))) == 0) return std::string(1, letter) + ":\\pwrd";
  }
  ADD_FAILURE() << "every drive letter is in use";
  return "c:\\pwrd";
}

}  // namespace testing_support
