// Path resolution in the core: the host resolves the command text by its own rules, and
// whatever refuses it fails the opening of PWRD; a command text over the host's limit fails
// before the host is asked. The hosts' own rules are tested in tests/host/.
#include "convert/path_resolver.hpp"

#include <gtest/gtest.h>

#include "memory_system.hpp"
#include "signalled.hpp"

namespace {

using core::Failure;
using core::FailureKind;
using core::Site;
using testing_support::failure_of;
using testing_support::MemorySystem;

TEST(PathResolver, GivesTheHostsName) {
  MemorySystem sys;
  host::Path out;
  EXPECT_EQ(failure_of([&] { convert::resolve_path(sys, "pcb/main/pwrd", false, out); }),
            std::nullopt);
  EXPECT_EQ(out.view(), "pcb/main/pwrd");
}

// Each row: the host's refusal, and the failure of the opening it becomes.
TEST(PathResolver, AHostsRefusalFailsTheOpening) {
  for (const FailureKind kind :
       {FailureKind::kBadFileName, FailureKind::kFileNotFound, FailureKind::kDeviceUnavailable}) {
    MemorySystem sys;
    sys.resolve_failure = kind;
    host::Path out;
    EXPECT_EQ(failure_of([&] { convert::resolve_path(sys, "pwrd", false, out); }),
              (Failure{kind, Site::kOpenPwrd}));
  }
}

// A command text over the host's limit names no file the host can open: it fails at once,
// without asking the host, and is never cut to a shorter name.
TEST(PathResolver, TooLongCommandTextFailsAtOnce) {
  MemorySystem sys;
  sys.resolve_failure = FailureKind::kBadFileName;  // would show if the host were asked
  host::Path out;
  EXPECT_EQ(failure_of([&] { convert::resolve_path(sys, "a", true, out); }),
            (Failure{FailureKind::kFileNotFound, Site::kOpenPwrd}));
}

}  // namespace
