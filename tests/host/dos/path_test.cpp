// The DOS way of resolving a file name: tables of {path, current drive, current directory of
// the named drive, full path or bad name}. The DOS host's pure pieces, run on the build host.
#include "host/dos/path.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/dos/name_shape.hpp"

namespace {

using namespace std::string_literals;

struct Row {
  std::string path;
  char drive;
  std::string dir;
  std::optional<std::string> full;  // nullopt: a bad file name
};

const std::optional<std::string> kBad;

std::optional<std::string> resolve(const std::string& path, char drive, const std::string& dir) {
  dos::DosPath out;
  if (!dos::resolve_dos_path(path, drive, dir, out)) return std::nullopt;
  return std::string(out.view());
}

std::string show(const std::optional<std::string>& full) {
  return full ? *full : "(bad name)";
}

void expect_rows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    EXPECT_EQ(show(resolve(r.path, r.drive, r.dir)), show(r.full))
        << "path \"" << r.path << "\" on " << r.drive << ": with dir \"" << r.dir << "\"";
  }
}

TEST(DosPath, Drive) {
  const std::vector<std::pair<std::string, char>> rows = {
      {"c:x", 'C'}, {"D:\\X", 'D'}, {"z:", 'Z'}, {"x", 'C'}, {"", 'C'}, {":x", 'C'}, {"\\c:", 'C'},
  };
  for (const auto& [path, drive] : rows) {
    EXPECT_EQ(dos::dos_path_drive(path, 'C'), drive) << path;
  }
  EXPECT_EQ(dos::dos_path_drive("pwrd", 'B'), 'B');
}

TEST(DosPath, Resolves) {
  expect_rows({
      {"LEVELLIM.LST", 'C', "PCB\\MAIN", "C:\\PCB\\MAIN\\LEVELLIM.LST"},
      {"pwrd", 'C', "", "C:\\PWRD"},
      {"Sub\\Pwrd.Dat", 'C', "PCB", "C:\\PCB\\SUB\\PWRD.DAT"},
      {"\\pcb\\pwrd", 'C', "WORK", "C:\\PCB\\PWRD"},  // from the root: the dir is not used
      {"/pcb/main/pwrd", 'C', "WORK", "C:\\PCB\\MAIN\\PWRD"},
      {"pcb/main\\pwrd", 'C', "", "C:\\PCB\\MAIN\\PWRD"},
      {"A:\\", 'C', "", "A:\\"},
      {"A:/", 'C', "", "A:\\"},
      {"a:pwrd", 'C', "", "A:\\PWRD"},
      {"z:\\x", 'C', "", "Z:\\X"},
      // Another drive: the caller gives that drive's own current directory.
      {"d:pwrd", 'C', "DATA\\OLD", "D:\\DATA\\OLD\\PWRD"},
      {"D:\\PWRD", 'C', "DATA\\OLD", "D:\\PWRD"},
      {"b:..", 'C', "X\\Y", "B:\\X"},
  });
}

TEST(DosPath, EmptyPathIsTheCurrentDirectory) {
  expect_rows({
      {"", 'C', "PCB\\MAIN", "C:\\PCB\\MAIN"},
      {"", 'C', "", "C:\\"},
      {"c:", 'C', "PCB", "C:\\PCB"},
      {"e:", 'C', "", "E:\\"},
      {"\\", 'C', "PCB", "C:\\"},
      {".", 'C', "PCB", "C:\\PCB"},
  });
}

TEST(DosPath, EmptyAndDotComponentsAreDropped) {
  expect_rows({
      {"PCB\\\\MAIN", 'C', "", "C:\\PCB\\MAIN"},
      {"\\\\PCB//MAIN\\/X", 'C', "", "C:\\PCB\\MAIN\\X"},
      {"PCB\\", 'C', "", "C:\\PCB"},
      {"PCB/", 'C', "", "C:\\PCB"},
      {".\\PCB\\.\\MAIN\\.", 'C', "", "C:\\PCB\\MAIN"},
      {"./x", 'C', "D", "C:\\D\\X"},
  });
}

TEST(DosPath, ParentRemovesTheComponentBefore) {
  expect_rows({
      {"A\\..\\B", 'C', "", "C:\\B"},
      {"A\\B\\..\\..\\C", 'C', "", "C:\\C"},
      {"A\\..", 'C', "", "C:\\"},
      {"A\\B\\..", 'C', "", "C:\\A"},
      {"..\\X", 'C', "PCB\\MAIN", "C:\\PCB\\X"},  // the current dir's own components
      {"..\\..\\X", 'C', "PCB\\MAIN", "C:\\X"},
      {"..", 'C', "PCB", "C:\\"},
      {"..\\MAIN\\..\\..\\PCB", 'C', "PCB\\MAIN", "C:\\PCB"},
      {"C:\\..\\X", 'C', "", kBad},
      {"..\\..\\..\\X", 'C', "PCB\\MAIN", kBad},
      {"C:..", 'C', "", kBad},
      {"..", 'C', "", kBad},
      {"\\..", 'C', "PCB", kBad},
      {"A\\..\\..", 'C', "", kBad},
      {"X\\..\\..\\Y", 'C', "PCB", "C:\\Y"},
  });
}

// The texts the same-file guard compares byte for byte.
TEST(DosPath, SpellingsOfOneFileGiveOneText) {
  const std::string full = "C:\\PCB\\MAIN\\LEVELLIM.LST";
  for (const std::string path :
       {"LEVELLIM.LST", ".\\levellim.lst", "c:levellim.lst", "C:\\pcb\\main\\LEVELLIM.LST",
        "\\PCB\\MAIN\\X\\..\\LEVELLIM.LST", "/pcb/main/levellim.lst", "..\\MAIN\\LeVeLlIm.LsT",
        "c:\\PCB\\\\MAIN\\.\\LEVELLIM.LST\\"}) {
    EXPECT_EQ(show(resolve(path, 'C', "PCB\\MAIN")), full) << path;
  }
}

TEST(DosPath, OnlyAToZAreUpperCased) {
  expect_rows({
      {"caf\xE9.txt", 'C', "", "C:\\CAF\xE9.TXT"},
      {"\x82t\xE9", 'C', "", "C:\\\x82T\xE9"},
      {"\xFF\x80", 'C', "", "C:\\\xFF\x80"},
      {"az`{~@", 'C', "", "C:\\AZ`{~@"},
      {"my file.txt", 'C', "", "C:\\MY FILE.TXT"},
      {" x ", 'C', "", "C:\\ X "},
      {"\x7F", 'C', "", "C:\\\x7F"},
      {"x", 'C', "pcb", "C:\\pcb\\X"},  // the current dir is taken as it is given
  });
}

TEST(DosPath, NamesAndExtensions) {
  expect_rows({
      {"PWRD.OLD", 'C', "", "C:\\PWRD.OLD"},
      {"DIR.EXT\\NAME.EXT", 'C', "", "C:\\DIR.EXT\\NAME.EXT"},
      {"A.B.C", 'C', "", kBad},
      {"PWRD.OLD.TXT", 'C', "", kBad},
      {"A..B", 'C', "", kBad},
      {"A..", 'C', "", kBad},
      {"A.B.C\\..\\X", 'C', "", kBad},  // bad even where ".." would remove it
      {"DIR.A.B\\X", 'C', "", kBad},
      {".HIDDEN", 'C', "", kBad},
      {"X\\.Y", 'C', "", kBad},
      {"...", 'C', "", kBad},
      {"X\\...\\Y", 'C', "", kBad},
      {"C:.X", 'C', "", kBad},
  });
}

TEST(DosPath, DriveMustBeALetter) {
  expect_rows({
      {"1:X", 'C', "", kBad},
      {"@:X", 'C', "", kBad},
      {"`:X", 'C', "", kBad},
      {"{:X", 'C', "", kBad},
      {"\xE9:X", 'C', "", kBad},
      {"\\:X", 'C', "", kBad},
      {":", 'C', "", kBad},
  });
}

// Each byte that no name holds, at the start, inside and at the end of a name, in a directory
// component, and after a drive; the same path without it resolves.
TEST(DosPath, EachBadByteIsABadName) {
  std::string bad = "*?\"+,:;<=>[]|"s;
  for (int b = 0; b < 0x20; ++b) bad += static_cast<char>(b);
  const auto places = [](const std::string& s) {
    return std::vector<std::string>{s + "AB",          "NA" + s + "ME", "AB" + s,
                                    "DIR" + s + "\\B", "C:" + s,        "C:\\A" + s + ".TXT",
                                    "A.T" + s + "T",   "X\\" + s};
  };
  for (const std::string& path : places("")) EXPECT_TRUE(resolve(path, 'C', "")) << path;
  for (const char c : bad) {
    for (const std::string& path : places(std::string(1, c))) {
      EXPECT_EQ(show(resolve(path, 'C', "")), "(bad name)") << "byte " << int(c) << ": " << path;
    }
  }
  expect_rows({
      {"A\tB", 'C', "", kBad},
      {"PWRD\x1F", 'C', "", kBad},
      {"PWRD\x20", 'C', "", "C:\\PWRD "},
      {"PW\0RD"s, 'C', "", kBad},
      {"C:X:", 'C', "", kBad},
      {"C::", 'C', "", kBad},
      {"AB:C", 'C', "", kBad},
  });
}

// A path of exactly size characters, "C:\" and names of eight bytes (the last one nine at
// most), to test the length limit.
std::string full_path_of(std::size_t size) {
  std::string p = "C:\\";
  while (p.size() < size) {
    if (p.back() != '\\') p += size - p.size() >= 2 ? '\\' : 'Y';
    for (int i = 0; i < 8 && p.size() < size; ++i) p += 'X';
  }
  return p;
}

TEST(DosPath, LongestFullPath) {
  const std::string at_limit = full_path_of(host::kDosMaxPath);
  const std::string over = full_path_of(host::kDosMaxPath + 1);
  ASSERT_EQ(at_limit.size(), 129u);
  ASSERT_EQ(over.size(), 130u);
  // The current dir and the typed name together: "C:\" + dir + "\" + name.
  const std::size_t cut = at_limit.rfind('\\', 100);
  ASSERT_GT(cut, 3u);
  const std::string dir = at_limit.substr(3, cut - 3);
  const std::string name = at_limit.substr(cut + 1);
  expect_rows({
      {at_limit, 'C', "", at_limit},
      {at_limit.substr(2), 'C', "ELSE", at_limit},
      {over, 'C', "", kBad},
      {over.substr(2), 'C', "ELSE", kBad},
      {name, 'C', dir, at_limit},
      {name + "Z", 'C', dir, kBad},
      {"", 'C', at_limit.substr(3), at_limit},
      {"", 'C', over.substr(3), kBad},
      {".\\" + name + "\\.\\", 'C', dir, at_limit},  // what is dropped does not count
      {"..\\" + name, 'C', dir + "\\Q", at_limit},
      // A path is not cut: past the limit it stays bad, even where ".." would come back.
      {over + "\\..", 'C', "", kBad},
  });
}

}  // namespace

namespace {

using core::FailureKind;

// Current directories as a table: drive letter to directory.
class TableDirectories final : public dos::CurrentDirectories {
 public:
  std::map<char, std::string> dirs;
  char drive = 'C';
  char current_drive() override { return drive; }
  bool current_directory(char d, char* out, std::size_t cap, std::size_t& size) override {
    const auto it = dirs.find(d);
    if (it == dirs.end() || it->second.size() > cap) return false;
    std::memcpy(out, it->second.data(), it->second.size());
    size = it->second.size();
    return true;
  }
};

// "!" and a failure's kind number.
std::string failed(FailureKind kind) {
  std::string out = "!";  // built in two steps: GCC 12 warns wrongly on "!" + to_string
  out += std::to_string(static_cast<int>(kind));
  return out;
}

std::string full_of(dos::CurrentDirectories& dirs, const std::string& typed) {
  host::Path out;
  const host::Result r = dos::resolve_full(typed, dirs, out);
  if (r.failure) return failed(*r.failure);
  return std::string(out.view());
}

// The DOS host's resolution: the drive and its current directory from DOS, then the rules
// above. Each row: the typed path and what it resolves to.
TEST(DosResolveFull, DrivesDirectoriesAndRefusals) {
  TableDirectories dirs;
  dirs.dirs = {{'C', "PCB\\MAIN"}, {'A', ""}};
  const std::string bad = failed(FailureKind::kBadFileName);
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"pwrd", "C:\\PCB\\MAIN\\PWRD"},
      {"..\\node1\\pwrd", "C:\\PCB\\NODE1\\PWRD"},
      {"a:pwrd", "A:\\PWRD"},
      {"/pcb/pwrd", "C:\\PCB\\PWRD"},
      {"pw*rd", bad},
      {"..\\..\\..\\pwrd", bad},
      {"KYBD:", bad},
      {"b:pwrd", failed(FailureKind::kDeviceUnavailable)},
      {std::string(host::kMaxPath + 1, 'a'), failed(FailureKind::kFileNotFound)},
      {"LEVELLIM.LST", "C:\\PCB\\MAIN\\LEVELLIM.LST"},
  };
  for (const auto& [typed, found] : rows) EXPECT_EQ(full_of(dirs, typed), found) << typed;
}

// The same-file guard on DOS compares full paths as DOS shapes them: every spelling of the
// list's name is the list.
TEST(DosResolveFull, EverySpellingOfTheListIsTheList) {
  TableDirectories dirs;
  dirs.dirs = {{'C', "PCB\\MAIN"}};
  const std::string list = full_of(dirs, "LEVELLIM.LST");
  for (const std::string typed :
       {"levellim.lst", ".\\LEVELLIM.LST", "c:levellim.lst", "C:\\pcb\\main\\LEVELLIM.LST",
        "\\PCB\\MAIN\\X\\..\\LEVELLIM.LST", "LEVELLIMIT.LSTX"}) {
    EXPECT_TRUE(dos::same_shaped_path(full_of(dirs, typed).c_str(), list.c_str())) << typed;
  }
  EXPECT_FALSE(dos::same_shaped_path(full_of(dirs, "PWRD").c_str(), list.c_str()));
}

}  // namespace
