// Path resolution: the upper-cased command text still finds the file the operator named.
// The case search is this POSIX host's rule: it runs against real files on POSIX, and against
// the in-memory disk, which follows the POSIX rules, on every host. Windows resolves nothing.
#include "convert/path_resolver.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/command_text.hpp"
#include "host/failure.hpp"
#include "host/name_rules-posix.hpp"
#include "memory_system.hpp"
#include "scratch_dir.hpp"

namespace {

using testing_support::MemorySystem;
using testing_support::ScratchDir;

std::string resolve(host::System& sys, const std::string& typed) {
  const app::CommandText t = app::derive_command_text(typed);
  return convert::resolve_path(sys, t.text, t.typed);
}

std::string resolve(const std::string& typed) {
  return resolve(host::real_system(), typed);
}

// The relative cases, which the in-memory disk and a real directory answer alike.
const std::vector<std::pair<std::string, std::string>> kCaseSearch = {
    {"pcb/main/pwrd", "Pcb/main/pwrd"},
    {"PCB\\MAIN\\PWRD", "Pcb/main/pwrd"},
    {"./pcb/./main/../main/pwrd", "Pcb/main/pwrd"},
    {"pcb//main/pwrd", "Pcb/main/pwrd"},
    {"pcb/main/missing", "Pcb/main/missing"},
    {"nodir/pwrd", "nodir/pwrd"},
};

TEST(PathResolver, FindsEachPartWhateverItsCaseInMemory) {
  MemorySystem sys;
  sys.put("Pcb/main/pwrd", "x");
  for (const auto& [typed, found] : kCaseSearch) EXPECT_EQ(resolve(sys, typed), found) << typed;
}

TEST(PathResolver, PrefersTheTypedSpellingInMemory) {
  MemorySystem sys;
  sys.put("Pwrd", "a");
  sys.put("pwrd", "b");
  sys.put("PWRD", "c");
  EXPECT_EQ(resolve(sys, "pwrd"), "pwrd");
  EXPECT_EQ(resolve(sys, "Pwrd"), "Pwrd");
  EXPECT_EQ(resolve(sys, "pWRD"), "PWRD");  // no exact match: the first by name
}

TEST(PathResolver, ParentAboveTheCurrentDirectoryInMemory) {
  MemorySystem sys;
  sys.put("../PWRD", "x");
  EXPECT_EQ(resolve(sys, "../pwrd"), "../PWRD");
  EXPECT_EQ(resolve(sys, "/.."), "/");
}

// The POSIX bad names: control characters, wildcards and a drive prefix, whichever host runs
// the rule.
TEST(PathResolver, BadPosixNames) {
  MemorySystem sys;
  for (const std::string name : {"\t",
                                 "a\x01"
                                 "b",
                                 "PW*RD", "PWRD?", "C:\\PCB\\PWRD", "c:pwrd"}) {
    EXPECT_TRUE(host::is_bad_posix_name(app::upper_case(name))) << name;
    EXPECT_THROW(resolve(sys, name), host::Failure) << name;
  }
  for (const std::string name : {"a+b", "a;b", "x.y.z", ".hidden", "a b", "[x]"}) {
    EXPECT_FALSE(host::is_bad_posix_name(name)) << name;
  }
}

#ifndef _WIN32

TEST(PathResolver, FindsEachPartWhateverItsCase) {
  ScratchDir dir;
  std::filesystem::create_directories("Pcb/main");
  ScratchDir::write("Pcb/main/pwrd", "x");
  for (const auto& [typed, found] : kCaseSearch) EXPECT_EQ(resolve(typed), found) << typed;
  EXPECT_EQ(resolve(dir.path() + "/PCB/MAIN/PWRD"), dir.path() + "/Pcb/main/pwrd");
}

TEST(PathResolver, PrefersTheTypedSpelling) {
  ScratchDir dir;
  ScratchDir::write("Pwrd", "a");
  ScratchDir::write("pwrd", "b");
  ScratchDir::write("PWRD", "c");
  EXPECT_EQ(resolve("pwrd"), "pwrd");
  EXPECT_EQ(resolve("Pwrd"), "Pwrd");
  EXPECT_EQ(resolve("pWRD"), "PWRD");  // no exact match: the first by name
}

TEST(PathResolver, ParentAboveTheCurrentDirectory) {
  ScratchDir dir;
  std::filesystem::create_directories("sub");
  ScratchDir::write("PWRD", "x");
  std::filesystem::current_path("sub");
  EXPECT_EQ(resolve("../pwrd"), "../PWRD");
  EXPECT_EQ(resolve("/.."), "/");
}

TEST(PathResolver, BadNames) {
  for (const std::string name : {"\t",
                                 "a\x01"
                                 "b",
                                 "PW*RD", "PWRD?", "C:\\PCB\\PWRD", "c:pwrd"}) {
    EXPECT_THROW(resolve(name), host::Failure) << name;
  }
}

#else

// The file system ignores case, so the path goes to the file calls as typed, whatever the
// directory holds; separators, dots and a drive prefix are left to the system.
TEST(PathResolver, WindowsHandsThePathOnAsTyped) {
  ScratchDir dir;
  std::filesystem::create_directories("Pcb/main");
  ScratchDir::write("Pcb/main/pwrd", "x");
  for (const std::string typed :
       {"pcb/main/pwrd", "PCB\\MAIN\\PWRD", ".\\pcb\\.\\main\\..\\main\\pwrd", "c:pwrd",
        "C:\\PCB\\PWRD", "\\\\SERVER\\SHARE\\PWRD", "pwrd  "}) {
    EXPECT_EQ(resolve(typed), typed) << typed;
  }
}

TEST(PathResolver, WindowsBadNames) {
  for (const std::string name : {"\t",
                                 "a\x01"
                                 "b",
                                 "PW*RD", "PWRD?", "<PWRD", "PWRD>", "A|B", "PWRD:STREAM"}) {
    EXPECT_THROW(resolve(name), host::Failure) << name;
  }
}

#endif

// Resolution asks the host for every lookup, so the in-memory disk stands for a directory
// tree too.
TEST(PathResolver, LooksUpThroughTheHost) {
  MemorySystem sys;
  sys.put("Pcb/Main/pwrd", "x");
  sys.put("Pcb/other", "y");
  const app::CommandText t = app::derive_command_text("pcb/main/../MAIN/pwrd");
  EXPECT_EQ(convert::resolve_path(sys, t.text, t.typed), "Pcb/Main/pwrd");
}

// A path longer than the host can open fails at once, without a lookup of its parts.
TEST(PathResolver, TooLongForTheHostFailsAtOnce) {
  MemorySystem sys;
  const std::string typed(sys.max_path() + 1, 'a');
  try {
    convert::resolve_path(sys, app::upper_case(typed), typed);
    ADD_FAILURE() << "no failure";
  } catch (const host::Failure& f) {
    EXPECT_EQ(f.kind(), host::FailureKind::kFileNotFound);
    EXPECT_EQ(f.site(), host::Site::kOpenPwrd);
  }
  const std::string fits(sys.max_path(), 'a');
  EXPECT_EQ(convert::resolve_path(sys, app::upper_case(fits), fits), fits);
}

}  // namespace
