// Path resolution: the upper-cased command text still finds the file the operator named.
// The case search is this POSIX host's rule: one suite runs it against two disks, the
// in-memory one (which follows the POSIX rules on every host) and real files on POSIX.
// Windows resolves nothing; DOS names go through the core's DOS resolution.
#include "convert/path_resolver.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "convert/conversion.hpp"
#include "convert/dos_path.hpp"
#include "host/failure.hpp"
#include "host/posix/names.hpp"
#include "memory_system.hpp"
#include "scratch_dir.hpp"
#include "test_host.hpp"

namespace {

using testing_support::failure_of;
using testing_support::MemorySystem;
using testing_support::ScratchDir;

// "!" and a failure's kind number.
std::string failed(host::FailureKind kind) {
  std::string out = "!";
  out += std::to_string(static_cast<int>(kind));
  return out;
}

// Resolves typed; "!" and the failure's kind number when it fails.
std::string resolve(host::System& sys, const std::string& typed) {
  convert::PathBuffer out;
  const std::optional<host::Failure> f =
      failure_of([&] { convert::resolve_path(sys, typed, false, out); });
  if (f) return failed(f->kind);
  return std::string(out.view());
}

const std::string kBad = failed(host::FailureKind::kBadFileName);

// A disk that the case search runs against: files are made on it, and sys resolves on it.
struct MemoryDisk {
  MemorySystem mem;
  host::System& sys() { return mem; }
  void put(const std::string& path) { mem.put(path, "x"); }
  // Makes sub a directory, and (on a real disk) the current one; the in-memory disk sees the
  // parent as "..".
  std::string parent_prefix() { return "../"; }
  void enter_sub() {}
  std::string root() { return ""; }
};

#ifndef _WIN32
struct RealDisk {
  ScratchDir dir;
  host::System& sys() { return host::real_system(); }
  void put(const std::string& path) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    ScratchDir::write(path, "x");
  }
  std::string parent_prefix() { return ""; }
  void enter_sub() {
    std::filesystem::create_directories("sub");
    std::filesystem::current_path("sub");
  }
  std::string root() { return dir.path() + "/"; }
};
using Disks = ::testing::Types<MemoryDisk, RealDisk>;
#else
using Disks = ::testing::Types<MemoryDisk>;
#endif

template <typename Disk>
class CaseSearch : public ::testing::Test {
 protected:
  Disk disk;
};
TYPED_TEST_SUITE(CaseSearch, Disks);

TYPED_TEST(CaseSearch, FindsEachPartWhateverItsCase) {
  this->disk.put("Pcb/main/pwrd");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pcb/main/pwrd", "Pcb/main/pwrd"},
      {"PCB\\MAIN\\PWRD", "Pcb/main/pwrd"},
      {"./pcb/./main/../main/pwrd", "Pcb/main/pwrd"},
      {"pcb//main/pwrd", "Pcb/main/pwrd"},
      {"pcb/main/missing", "Pcb/main/missing"},
      {"nodir/pwrd", "nodir/pwrd"},
      {"pcb/main/../MAIN/pwrd", "Pcb/main/pwrd"},
      {"", "."},
  };
  for (const auto& [typed, found] : cases) {
    EXPECT_EQ(resolve(this->disk.sys(), typed), found) << typed;
  }
  const std::string root = this->disk.root();
  if (!root.empty()) {
    EXPECT_EQ(resolve(this->disk.sys(), root + "PCB/MAIN/PWRD"), root + "Pcb/main/pwrd");
  }
}

TYPED_TEST(CaseSearch, PrefersTheTypedSpelling) {
  for (const char* name : {"Pwrd", "pwrd", "PWRD"}) this->disk.put(name);
  host::System& sys = this->disk.sys();
  EXPECT_EQ(resolve(sys, "pwrd"), "pwrd");
  EXPECT_EQ(resolve(sys, "Pwrd"), "Pwrd");
  EXPECT_EQ(resolve(sys, "pWRD"), "PWRD");  // no exact match: the first by name
}

TYPED_TEST(CaseSearch, ParentAboveTheCurrentDirectory) {
  this->disk.put(this->disk.parent_prefix() + "PWRD");
  this->disk.enter_sub();
  EXPECT_EQ(resolve(this->disk.sys(), "../pwrd"), "../PWRD");
  EXPECT_EQ(resolve(this->disk.sys(), "/.."), "/");
  EXPECT_EQ(resolve(this->disk.sys(), "a/../../pwrd"), "../PWRD");
}

// The POSIX bad names: control characters, wildcards and a drive prefix.
TYPED_TEST(CaseSearch, BadNames) {
  for (const std::string name : {"\t",
                                 "a\x01"
                                 "b",
                                 "PW*RD", "PWRD?", "C:\\PCB\\PWRD", "c:pwrd"}) {
    EXPECT_TRUE(host::is_bad_posix_name(name)) << name;
    EXPECT_EQ(resolve(this->disk.sys(), name), kBad) << name;
  }
  for (const std::string name : {"a+b", "a;b", "x.y.z", ".hidden", "a b", "[x]"}) {
    EXPECT_FALSE(host::is_bad_posix_name(name)) << name;
  }
}

#ifdef _WIN32

// The file system ignores case, so the path goes to the file calls as typed, whatever the
// directory holds; separators, dots and a drive prefix are left to the system.
TEST(PathResolver, WindowsHandsThePathOnAsTyped) {
  ScratchDir dir;
  std::filesystem::create_directories("Pcb/main");
  ScratchDir::write("Pcb/main/pwrd", "x");
  for (const std::string typed :
       {"pcb/main/pwrd", "PCB\\MAIN\\PWRD", ".\\pcb\\.\\main\\..\\main\\pwrd", "c:pwrd",
        "C:\\PCB\\PWRD", "\\\\SERVER\\SHARE\\PWRD", "pwrd  "}) {
    EXPECT_EQ(resolve(host::real_system(), typed), typed) << typed;
  }
}

TEST(PathResolver, WindowsBadNames) {
  for (const std::string name : {"\t",
                                 "a\x01"
                                 "b",
                                 "PW*RD", "PWRD?", "<PWRD", "PWRD>", "A|B", "PWRD:STREAM"}) {
    EXPECT_EQ(resolve(host::real_system(), name), kBad) << name;
  }
}

#endif

// A path longer than the host can open fails at once, without a lookup of its parts, and is
// never cut to a shorter name.
TEST(PathResolver, TooLongForTheHostFailsAtOnce) {
  MemorySystem sys;
  const std::string typed(sys.max_path() + 1, 'a');
  convert::PathBuffer out;
  const auto f = failure_of([&] { convert::resolve_path(sys, typed, false, out); });
  EXPECT_EQ(f, (host::Failure{host::FailureKind::kFileNotFound, host::Site::kOpenPwrd}));
  const auto g = failure_of([&] { convert::resolve_path(sys, "a", true, out); });
  EXPECT_EQ(f, g);  // a command text over the host's limit fails the same way
  const std::string fits(sys.max_path(), 'a');
  EXPECT_EQ(resolve(sys, fits), fits);
}

// DOS names: the drive and its current directory come from the host, and the resolution is
// the core's. Each row: the typed path and what it resolves to.
TEST(PathResolver, DosNames) {
  MemorySystem sys;
  sys.name_style = host::Names::kDos;
  sys.current_dirs = {{'C', "PCB\\MAIN"}, {'A', ""}};
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"pwrd", "C:\\PCB\\MAIN\\PWRD"},
      {"..\\node1\\pwrd", "C:\\PCB\\NODE1\\PWRD"},
      {"a:pwrd", "A:\\PWRD"},
      {"/pcb/pwrd", "C:\\PCB\\PWRD"},
      {"pw*rd", kBad},
      {"..\\..\\..\\pwrd", kBad},
      {"b:pwrd", failed(host::FailureKind::kDeviceUnavailable)},
  };
  for (const auto& [typed, found] : rows) EXPECT_EQ(resolve(sys, typed), found) << typed;
  convert::PathBuffer list;
  convert::resolve_list_path(sys, list);
  EXPECT_EQ(list.view(), "C:\\PCB\\MAIN\\LEVELLIM.LST");
}

// A current directory deep enough that LEVELLIM.LST in it passes the longest full path: the
// PWRD file on another drive resolves, and the failure is the list's opening, not PWRD's.
TEST(PathResolver, DosListPathTooLongFailsTheListsOpening) {
  MemorySystem sys;
  sys.name_style = host::Names::kDos;
  // The full path: C:\, the directory, a backslash and the name.
  std::string dir = "PCB";
  while (3 + dir.size() + 1 + convert::kListName.size() <= convert::kDosPathMax) dir += "\\NODE";
  sys.current_dirs = {{'C', dir}, {'A', ""}};
  EXPECT_EQ(resolve(sys, "a:pwrd"), "A:\\PWRD");
  convert::PathBuffer list;
  const auto f = failure_of([&] { convert::resolve_list_path(sys, list); });
  EXPECT_EQ(f, (host::Failure{host::FailureKind::kBadFileName, host::Site::kOpenList}));
  sys.current_dirs['C'] = "PCB";
  convert::resolve_list_path(sys, list);
  EXPECT_EQ(list.view(), "C:\\PCB\\LEVELLIM.LST");
}

// On DOS the same-file guard compares the two full paths: every spelling of the list's name
// fails before anything is opened or changed.
TEST(PathResolver, DosSameFileGuardByFullPath) {
  for (const std::string typed :
       {"levellim.lst", ".\\LEVELLIM.LST", "c:levellim.lst", "C:\\pcb\\main\\LEVELLIM.LST",
        "\\PCB\\MAIN\\X\\..\\LEVELLIM.LST"}) {
    MemorySystem sys;
    sys.name_style = host::Names::kDos;
    sys.current_dirs = {{'C', "PCB\\MAIN"}};
    sys.put("C:\\PCB\\MAIN\\LEVELLIM.LST", "old");
    convert::Conversion conversion(sys);
    const auto f = failure_of([&] { conversion.run(typed, false, true); });
    EXPECT_EQ(f, (host::Failure{host::FailureKind::kSameFile, host::Site::kSameFileGuard}))
        << typed;
    EXPECT_EQ(conversion.close_all(), std::nullopt);
    EXPECT_EQ(sys.files["C:\\PCB\\MAIN\\LEVELLIM.LST"].bytes, "old") << typed;
  }
}

}  // namespace
