// The build host's own file calls, for the tests that run the core over a real disk.
#pragma once

#ifdef _WIN32
#include "host/win32/system.hpp"
#else
#include "host/posix/system.hpp"
#endif

namespace testing_support {

inline host::System& real_system() {
#ifdef _WIN32
  return host::win32::system();
#else
  return host::posix::system();
#endif
}

}  // namespace testing_support
