// The console's own rules against an in-memory screen: wrapping at the row's end, the text
// area's scroll with the bottom row kept, a line that exactly fills its row, the text
// attribute, redirected lines, and the screen drawn again after it was lost.
#include "app/console.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run.hpp"
#include "memory_system.hpp"
#include "signalled.hpp"
#include "test_host.hpp"

namespace {

using testing_support::MemoryScreen;
using testing_support::MemorySystem;

struct Case {
  const char* name;
  int rows;
  int cols;
  std::vector<std::string> lines;
  std::vector<std::string> screen;  // every row from the top, trailing blanks dropped
  int cursor_row;
};

// Clears, then writes the lines; the texts live in the case, which outlives the console.
void draw(app::Console& console, const std::vector<std::string>& lines) {
  console.clear_screen();
  for (const std::string& line : lines) console.write_line(line);
}

std::vector<std::string> rows_of(MemoryScreen& screen, int rows) {
  std::vector<std::string> out;
  for (int r = 1; r <= rows; ++r) out.push_back(screen.text(r));
  return out;
}

TEST(Console, WrapsAndScrollsAsTheTextScreenDoes) {
  const std::string forty(40, 'x');
  const std::vector<Case> cases = {
      {"usage on 80 columns",
       25,
       80,
       {app::kUsage[0].data(), app::kUsage[4].data(), app::kUsage[5].data()},
       {"Quellgate v1.0 by Tamsrick =)",
        "This program is used by the Quellgate",
        "Run this program every time you change the file PWRD !",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        ""},
       4},
      {"40 columns: 41 bytes leave the last blank alone on the next row, 54 take two rows",
       10,
       40,
       {std::string(app::kUsage[4]), std::string(app::kUsage[5])},
       {"This program is used by the Quellgate", "", "Run this program every time you change t",
        "he file PWRD !", "", "", "", "", "", ""},
       5},
      {"a line that exactly fills its row adds no empty row",
       6,
       40,
       {forty, "next"},
       {forty, "next", "", "", "", ""},
       3},
      {"an empty line leaves an empty row", 6, 40, {"a", "", "b"}, {"a", "", "b", "", "", ""}, 4},
      {"the text area scrolls; the bottom row stays blank",
       5,
       40,
       {"1", "2", "3", "4", "5", "6"},
       {"4", "5", "6", "", ""},  // the last line end scrolls too
       4},
      {"a long line scrolls within the text area",
       4,
       10,
       {std::string(25, 'a')},
       {"aaaaaaaaaa", "aaaaa", "", ""},
       3},
  };
  for (const Case& c : cases) {
    MemorySystem sys;
    MemoryScreen screen(c.rows, c.cols);
    app::Console console(sys, screen, false, host::kNoHandle);
    draw(console, c.lines);
    EXPECT_EQ(rows_of(screen, c.rows), c.screen) << c.name;
    EXPECT_EQ(screen.row, c.cursor_row) << c.name;
    EXPECT_EQ(screen.col, 1) << c.name;
  }
}

TEST(Console, BottomRowIsNeverScrolledOrWritten) {
  MemorySystem sys;
  MemoryScreen screen(4, 10);
  app::Console console(sys, screen, false, host::kNoHandle);
  console.clear_screen();
  screen.at(4, 1).c = '#';  // a mark that only a scroll or a write of the bottom row could move
  for (const char* line : {"1", "2", "3", "4", "5"}) console.write_line(line);
  EXPECT_EQ(screen.text(4), "#");
  EXPECT_EQ(rows_of(screen, 3), (std::vector<std::string>{"4", "5", ""}));
}

// The text attribute: background * 16 + foreground, in cells written and blanked from the
// moment it is set; cells already there keep theirs.
TEST(Console, TextAttribute) {
  MemorySystem sys;
  MemoryScreen screen(4, 10);
  app::Console console(sys, screen, false, host::kNoHandle);
  console.clear_screen();
  EXPECT_EQ(screen.at(4, 10).attribute, 0x07);  // the bottom row is blanked too
  console.write_line("a");
  console.set_text_colour(app::kLightBlue);
  console.write_line("b");
  EXPECT_EQ(screen.at(1, 1).attribute, 0x07);
  EXPECT_EQ(screen.at(2, 1).attribute, 0x09);
  EXPECT_EQ(screen.at(2, 2).attribute, 0x07);  // blank since the clear
  console.write_line("c");
  console.write_line("d");  // the text area scrolls: its new last row is blank in 0x09
  EXPECT_EQ(screen.at(3, 5).attribute, 0x09);
  console.clear_screen();
  EXPECT_EQ(screen.at(1, 1).attribute, 0x09);
}

TEST(Console, RedirectedLinesGoToStandardOutput) {
  MemorySystem sys;
  const host::Handle out = sys.stream("out");
  MemoryScreen screen(25, 80);
  app::Console console(sys, screen, true, out);
  console.clear_screen();
  const std::string long_line(300, 'z');
  for (std::string_view line :
       {std::string_view("a b  "), std::string_view(), std::string_view(long_line)}) {
    console.write_line(line);
  }
  EXPECT_EQ(sys.files["out"].bytes, "a b  \r\n\r\n" + long_line + "\r\n");
  EXPECT_EQ(screen.text(1), "");  // cleared, and it stays blank
  EXPECT_EQ(screen.clears, 1);
}

// After the screen was lost (the process was stopped, and the shell wrote on it), the next
// operation draws it again first: the cells are those of a console that was never stopped.
TEST(Console, DrawsTheScreenAgainAfterItWasLost) {
  const std::vector<std::string> lines = {"one", std::string(45, 'w'), "three", "4", "5", "6"};
  for (std::size_t lost_after = 0; lost_after < lines.size(); ++lost_after) {
    MemorySystem sys;
    MemoryScreen screen(5, 40);
    MemoryScreen never_lost(5, 40);
    app::Console console(sys, screen, false, host::kNoHandle);
    app::Console reference(sys, never_lost, false, host::kNoHandle);
    console.clear_screen();
    reference.clear_screen();
    console.set_text_colour(app::kLightBlue);
    reference.set_text_colour(app::kLightBlue);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i == lost_after) {
        for (int c = 1; c <= 40; ++c) screen.at(2, c) = {'$', 0x4F};  // the shell's lines
        screen.at(5, 1) = {'%', 0x4F};
        screen.lost = true;
      }
      console.write_line(lines[i]);
      reference.write_line(lines[i]);
    }
    for (int r = 1; r <= 5; ++r) {
      for (int c = 1; c <= 40; ++c) {
        EXPECT_EQ(screen.at(r, c).c, never_lost.at(r, c).c) << lost_after << " " << r << "," << c;
        EXPECT_EQ(screen.at(r, c).attribute, never_lost.at(r, c).attribute) << lost_after;
      }
    }
    EXPECT_EQ(screen.row, never_lost.row) << lost_after;
  }
}

// The log keeps its own copy of each text: a caller's storage that changes or goes away
// afterwards does not change what is drawn again.
TEST(Console, DrawsItsOwnCopyOfEveryTextAgain) {
  MemorySystem sys;
  MemoryScreen screen(5, 40);
  app::Console console(sys, screen, false, host::kNoHandle);
  console.clear_screen();
  std::string text = "first line";
  console.write_line(text);
  text.assign(text.size(), '#');
  screen.lost = true;
  console.write_line("second line");
  EXPECT_EQ(screen.text(1), "first line");
  EXPECT_EQ(screen.text(2), "second line");
}

// A log that cannot take an operation ends the run with a failure; it never draws a screen
// without some of its lines.
TEST(Console, AFullLogIsAFailureNotADroppedLine) {
  MemorySystem sys;
  MemoryScreen screen(5, 40);
  app::Console console(sys, screen, false, host::kNoHandle);
  console.clear_screen();
  for (std::size_t i = 1; i < app::Console::kLogEntries; ++i) {
    ASSERT_EQ(testing_support::failure_of([&] { console.write_line("x"); }), std::nullopt) << i;
  }
  EXPECT_EQ(testing_support::failure_of([&] { console.write_line("x"); }),
            (core::Failure{core::FailureKind::kOutOfMemory, core::Site::kConsoleWrite}));
  app::Console bytes(sys, screen, false, host::kNoHandle);
  const std::string long_text(app::Console::kLogBytes + 1, 'x');
  EXPECT_EQ(testing_support::failure_of([&] { bytes.write_line(long_text); }),
            (core::Failure{core::FailureKind::kOutOfMemory, core::Site::kConsoleWrite}));
}

}  // namespace
