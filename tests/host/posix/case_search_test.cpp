// The case search: the upper-cased command text still finds the file the operator named. One
// suite runs it against two disks: lookups in memory, and real files through the POSIX host.
#include "host/posix/case_search.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "host/posix/names.hpp"
#include "host/posix/system.hpp"
#include "scratch_dir.hpp"

namespace {

using core::FailureKind;
using testing_support::ScratchDir;

// "!" and a failure's kind number.
std::string failed(FailureKind kind) {
  std::string out = "!";  // built in two steps: GCC 12 warns wrongly on "!" + to_string
  out += std::to_string(static_cast<int>(kind));
  return out;
}

std::string shown(const host::Result& r, const host::Path& out) {
  if (r.failure) return failed(*r.failure);
  return std::string(out.view());
}

const std::string kBad = failed(FailureKind::kBadFileName);

// Lookups over a set of file paths; every prefix of one is a directory. A directory listed in
// unlisted can be searched but not listed. This disk has no links, so ".." is the part before
// it, and a path that climbs above the current directory stays as it is.
class MemoryLookups final : public host::posix::Lookups {
 public:
  std::set<std::string> files;
  std::set<std::string> unlisted;

  static std::string lexical(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
      const std::size_t j = std::min(path.find('/', i), path.size());
      const std::string part = path.substr(i, j - i);
      if (part == ".." && !parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      i = j + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
    return out.empty() ? "." : out;
  }

  bool exists(const char* path) override {
    const std::string p = lexical(path);
    if (files.count(p) != 0) return true;
    for (const std::string& f : files) {
      if (f.compare(0, p.size() + 1, p + "/") == 0) return true;
    }
    return false;
  }

  bool list_directory(const char* dir, host::posix::NameVisitor& each) override {
    std::string prefix = lexical(dir);
    if (unlisted.count(prefix) != 0) return false;
    prefix = prefix == "." ? "" : prefix + "/";
    std::set<std::string> names;
    for (const std::string& f : files) {
      if (f.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string rest = f.substr(prefix.size());
      names.insert(rest.substr(0, rest.find('/')));
    }
    for (const std::string& name : names) each.name(name);
    return true;
  }
};

// A disk that the case search runs against: files are made on it, and resolve runs on it.
struct MemoryDisk {
  MemoryLookups lookups;
  std::string resolve(const std::string& typed) {
    host::Path out;
    return shown(host::posix::case_search(lookups, typed, out, host::kMaxPath), out);
  }
  void put(const std::string& path) { lookups.files.insert(path); }
  // The in-memory disk sees the parent of the current directory as "..".
  std::string parent_prefix() { return "../"; }
  void enter_sub() {}
  std::string root() { return ""; }
};

struct RealDisk {
  ScratchDir dir;
  std::string resolve(const std::string& typed) {
    host::Path out;
    return shown(host::posix::system().resolve(typed, out), out);
  }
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

template <typename Disk>
class CaseSearch : public ::testing::Test {
 protected:
  Disk disk;
};
using Disks = ::testing::Types<MemoryDisk, RealDisk>;
TYPED_TEST_SUITE(CaseSearch, Disks);

TYPED_TEST(CaseSearch, FindsEachPartWhateverItsCase) {
  this->disk.put("Pcb/main/pwrd");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pcb/main/pwrd", "Pcb/main/pwrd"},
      {"PCB\\MAIN\\PWRD", "Pcb/main/pwrd"},
      {"./pcb/./main/../main/pwrd", "Pcb/main/../main/pwrd"},
      {"pcb//main/pwrd", "Pcb/main/pwrd"},
      {"pcb/main/missing", "Pcb/main/missing"},
      {"nodir/pwrd", "nodir/pwrd"},
      {"pcb/main/../MAIN/pwrd", "Pcb/main/../main/pwrd"},
      {"", "."},
  };
  for (const auto& [typed, found] : cases) EXPECT_EQ(this->disk.resolve(typed), found) << typed;
  const std::string root = this->disk.root();
  if (!root.empty()) {
    EXPECT_EQ(this->disk.resolve(root + "PCB/MAIN/PWRD"), root + "Pcb/main/pwrd");
  }
}

TYPED_TEST(CaseSearch, PrefersTheTypedSpelling) {
  for (const char* name : {"Pwrd", "pwrd", "PWRD"}) this->disk.put(name);
  EXPECT_EQ(this->disk.resolve("pwrd"), "pwrd");
  EXPECT_EQ(this->disk.resolve("Pwrd"), "Pwrd");
  EXPECT_EQ(this->disk.resolve("pWRD"), "PWRD");  // no exact match: the first by name
}

TYPED_TEST(CaseSearch, ParentAboveTheCurrentDirectory) {
  this->disk.put(this->disk.parent_prefix() + "PWRD");
  this->disk.enter_sub();
  EXPECT_EQ(this->disk.resolve("../pwrd"), "../PWRD");
  EXPECT_EQ(this->disk.resolve("/.."), "/");
  this->disk.put("a/x");
  EXPECT_EQ(this->disk.resolve("a/../../pwrd"), "a/../../PWRD");
}

// A trailing separator names a directory, as it does for the kernel: it stays, so that a file
// named so fails to open, and a directory is still a directory.
TYPED_TEST(CaseSearch, ATrailingSeparatorStays) {
  this->disk.put("Main/pwrd");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"main/pwrd/", "Main/pwrd/"},
      {"MAIN\\PWRD\\", "Main/pwrd/"},
      {"main/", "Main/"},
      {"main//", "Main/"},
      {"./", "./"},
      {"main/../", "Main/../"},
  };
  for (const auto& [typed, found] : cases) EXPECT_EQ(this->disk.resolve(typed), found) << typed;
  EXPECT_EQ(this->disk.resolve("/"), "/");
}

// A path longer than the host can open fails at once, without a lookup of its parts, and is
// never cut to a shorter name.
TYPED_TEST(CaseSearch, TooLongForTheHostFails) {
  const std::string over(host::kMaxPath + 1, 'a');
  EXPECT_EQ(this->disk.resolve(over), failed(FailureKind::kFileNotFound));
}

// A directory that can be searched but not listed still gives up the names that its spelling
// as typed, or upper-cased as the command text has it, can open.
TEST(CaseSearchMemory, AnUnlistedDirectoryHidesNoNameItCanOpen) {
  MemoryDisk disk;
  disk.put("MAIN/PWRD");
  disk.put("MAIN/Other");
  disk.lookups.unlisted = {"MAIN"};
  EXPECT_EQ(disk.resolve("MAIN/Pwrd"), "MAIN/PWRD");
  EXPECT_EQ(disk.resolve("main/pwrd"), "MAIN/PWRD");    // the top directory can be listed
  EXPECT_EQ(disk.resolve("MAIN/other"), "MAIN/other");  // only a listing would find Other
}

// ".." after a linked directory leads where the kernel takes it, the link target's parent, and
// the part after it is looked up there: the file that the same path opens for every program.
TEST(CaseSearchReal, ParentOfALinkedDirectoryIsTheTargetsParent) {
  ScratchDir dir;
  std::filesystem::create_directories("real/inner");
  ScratchDir::write("real/PWRD", "target's parent");
  ScratchDir::write("PWRD", "link's directory");
  std::filesystem::create_directory_symlink("real/inner", "l");
  host::Path out;
  ASSERT_FALSE(host::posix::system().resolve("l/../pwrd", out).failure);
  EXPECT_EQ(out.view(), "l/../PWRD");
  EXPECT_EQ(ScratchDir::read(out.c_str()), "target's parent");
}

// The POSIX bad names: control characters, wildcards and a drive prefix.
TEST(PosixNames, BadNames) {
  for (const std::string name : {"\t",
                                 "a\x01"
                                 "b",
                                 "PW*RD", "PWRD?", "C:\\PCB\\PWRD", "c:pwrd"}) {
    EXPECT_TRUE(host::is_bad_posix_name(name)) << name;
    host::Path out;
    EXPECT_EQ(shown(host::posix::system().resolve(name, out), out), kBad) << name;
  }
  for (const std::string name : {"a+b", "a;b", "x.y.z", ".hidden", "a b", "[x]"}) {
    EXPECT_FALSE(host::is_bad_posix_name(name)) << name;
  }
}

}  // namespace
