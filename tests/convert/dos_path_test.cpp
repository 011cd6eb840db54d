// The DOS way of resolving a file name: tables of {path, current drive, current directory of
// the named drive, full path or bad name}.
#include "convert/dos_path.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
  convert::DosPath out;
  if (!convert::resolve_dos_path(path, drive, dir, out)) return std::nullopt;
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
    EXPECT_EQ(convert::dos_path_drive(path, 'C'), drive) << path;
  }
  EXPECT_EQ(convert::dos_path_drive("pwrd", 'B'), 'B');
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
  const std::string at_limit = full_path_of(convert::kDosPathMax);
  const std::string over = full_path_of(convert::kDosPathMax + 1);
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
