// The POSIX host's own file calls, for the tests that run the core over a real disk, and what
// its naming rules make of a text the other hosts read otherwise.
#pragma once

#include <string>

#include "host/posix/system.hpp"

namespace testing_support {

inline host::System& real_system() {
  return host::posix::system();
}

// A drive path that names no file: on POSIX a drive prefix is a bad name.
inline std::string drive_that_names_nothing() {
  return "c:\\pwrd";
}

}  // namespace testing_support
