// List writer: whole 512-byte blocks while converting, the pending cut, and every fault.
#include "convert/list_writer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/failure.hpp"
#include "memory_system.hpp"
#include "test_host.hpp"

namespace {

using testing_support::MemorySystem;

const std::string kLine(98, 'x');  // 100 bytes with CR LF

core::FailureKind failure_of(const std::function<void()>& step) {
  const std::optional<core::FailureKind> kind = testing_support::failure_kind_of(step);
  if (!kind) ADD_FAILURE() << "no failure";
  return kind.value_or(core::FailureKind::kUnprintable);
}

// The kind of the failure that closing gives.
std::optional<core::FailureKind> close_kind(convert::ListWriter& w) {
  const std::optional<core::Failure> f = w.close();
  if (!f) return std::nullopt;
  return f->kind;
}

TEST(ListWriter, WritesWholeBlocksThenTheRestAtClose) {
  MemorySystem sys;
  convert::ListWriter w(sys);
  w.open("LEVELLIM.LST");
  for (int i = 0; i < 11; ++i) w.write_line(kLine);  // 1,100 bytes
  EXPECT_EQ(sys.write_sizes, (std::vector<std::size_t>{512, 512}));
  EXPECT_EQ(close_kind(w), std::nullopt);
  EXPECT_EQ(sys.write_sizes, (std::vector<std::size_t>{512, 512, 76}));
  EXPECT_EQ(sys.files["LEVELLIM.LST"].bytes.size(), 1100u);
  EXPECT_FALSE(sys.any_open());
}

TEST(ListWriter, ExactlyFullBufferWaitsForTheClose) {
  MemorySystem sys;
  convert::ListWriter w(sys);
  w.open("LEVELLIM.LST");
  w.write_line(std::string(510, 'x'));
  EXPECT_TRUE(sys.write_sizes.empty());
  EXPECT_EQ(close_kind(w), std::nullopt);
  EXPECT_EQ(sys.write_sizes, (std::vector<std::size_t>{512}));
}

TEST(ListWriter, ShortLinesAreExactAcrossBlocks) {
  // Parts of 0 to 16 bytes, each readable sixteen bytes on, and some longer ones; what lies
  // past a part's end must never reach the file.
  const std::string source = "0123456789abcdef################";
  MemorySystem sys;
  convert::ListWriter w(sys);
  w.open("LEVELLIM.LST");
  std::string expected;
  for (std::size_t i = 0; i < 400; ++i) {
    const std::string_view a(source.data(), (i / 21) % 17);
    const std::string_view b(source.data() + 3, i % 21);
    w.write_line(convert::WithReadSlack{}, a, b);
    expected.append(a).append(b).append("\r\n");
  }
  EXPECT_EQ(close_kind(w), std::nullopt);
  EXPECT_EQ(sys.files["LEVELLIM.LST"].bytes, expected);
  const std::vector<std::size_t> blocks(expected.size() / 512, 512);
  std::vector<std::size_t> sizes(sys.write_sizes.begin(), sys.write_sizes.end() - 1);
  EXPECT_EQ(sizes, blocks);
  EXPECT_EQ(sys.write_sizes.back(), expected.size() % 512);
}

TEST(ListWriter, OldContentsStayUntilTheFirstBlock) {
  MemorySystem sys;
  sys.put("LEVELLIM.LST", std::string(2000, 'o'));
  convert::ListWriter w(sys);
  w.open("LEVELLIM.LST");
  w.write_line("new");
  EXPECT_EQ(sys.files["LEVELLIM.LST"].bytes, std::string(2000, 'o'));
  EXPECT_EQ(close_kind(w), std::nullopt);
  EXPECT_EQ(sys.files["LEVELLIM.LST"].bytes, "new\r\n");
}

TEST(ListWriter, CloseWithNoLineEmptiesAnOldFile) {
  MemorySystem sys;
  sys.put("LEVELLIM.LST", "old\r\n");
  convert::ListWriter w(sys);
  w.open("LEVELLIM.LST");
  EXPECT_EQ(close_kind(w), std::nullopt);
  EXPECT_EQ(sys.files["LEVELLIM.LST"].bytes, "");
}

// A cut that fails leaves the old list as it was: the block it would have preceded is never
// written, neither at once nor by the ending's closing, so no new block lies over the old tail.
TEST(ListWriter, FailedCutWritesNoBlockOverTheOldList) {
  const std::string old(2000, 'o');
  MemorySystem sys;
  sys.put("LEVELLIM.LST", old);
  sys.cut_failure = core::FailureKind::kPermissionDenied;
  convert::ListWriter w(sys);
  w.open("LEVELLIM.LST");
  for (int i = 0; i < 5; ++i) w.write_line(kLine);  // 500 bytes: the buffer not yet full
  EXPECT_EQ(failure_of([&] { w.write_line(kLine); }), core::FailureKind::kPermissionDenied);
  EXPECT_EQ(close_kind(w), std::nullopt);  // the ending's closing
  EXPECT_TRUE(sys.write_sizes.empty());
  EXPECT_EQ(sys.files["LEVELLIM.LST"].bytes, old);
  EXPECT_FALSE(sys.any_open());
}

TEST(ListWriter, DeviceIsNeverCut) {
  MemorySystem sys;
  sys.put("LEVELLIM.LST", "");
  sys.files["LEVELLIM.LST"].regular = false;
  sys.cut_failure = core::FailureKind::kPathFileAccess;  // were it tried, it would fail
  convert::ListWriter w(sys);
  w.open("LEVELLIM.LST");
  w.write_line("a");
  EXPECT_EQ(close_kind(w), std::nullopt);
}

TEST(ListWriter, DiskFullInTheLoopKeepsWhatTheDiskTookAndClosesAtOnce) {
  MemorySystem sys;
  sys.disk_room = 700;
  convert::ListWriter w(sys);
  w.open("LEVELLIM.LST");
  for (int i = 0; i < 10; ++i) w.write_line(kLine);  // 1,000 bytes: one block so far
  EXPECT_EQ(failure_of([&] { w.write_line(kLine); }), core::FailureKind::kDiskFull);
  EXPECT_FALSE(sys.any_open());
  const std::string& bytes = sys.files["LEVELLIM.LST"].bytes;
  EXPECT_EQ(bytes.size(), 700u);  // a whole block, then what the disk took of the next
  EXPECT_EQ(bytes.substr(0, 100), kLine + "\r\n");
  const std::size_t writes = sys.write_sizes.size();
  EXPECT_EQ(close_kind(w), std::nullopt);  // the ending's closing writes nothing more
  EXPECT_EQ(sys.write_sizes.size(), writes);
}

TEST(ListWriter, DiskFullAtTheCloseGivesTheFileUp) {
  MemorySystem sys;
  sys.disk_room = 50;
  convert::ListWriter w(sys);
  w.open("LEVELLIM.LST");
  w.write_line(kLine);
  EXPECT_EQ(close_kind(w), core::FailureKind::kDiskFull);
  EXPECT_FALSE(sys.any_open());
  EXPECT_EQ(sys.files["LEVELLIM.LST"].bytes, kLine.substr(0, 50));
}

TEST(ListWriter, RefusedBlockIsDroppedAndNeverWrittenAgain) {
  MemorySystem sys;
  sys.write_fail_at = 1;  // the second block
  convert::ListWriter w(sys);
  w.open("LEVELLIM.LST");
  for (int i = 0; i < 10; ++i) w.write_line(kLine);
  EXPECT_EQ(failure_of([&] { w.write_line(std::string(200, 'y')); }), core::FailureKind::kDeviceIo);
  EXPECT_TRUE(sys.any_open());  // a refused block does not close the file
  EXPECT_EQ(close_kind(w), std::nullopt);
  // The first block only: the refused one is gone, and the close wrote nothing again.
  EXPECT_EQ(sys.files["LEVELLIM.LST"].bytes.size(), 512u);
  EXPECT_EQ(sys.write_sizes, (std::vector<std::size_t>{512, 512}));
}

// Whichever step of the close fails, its kind is the one signalled and the file is given up.
TEST(ListWriter, FaultsAtTheCloseGiveTheirKind) {
  struct Fault {
    std::optional<core::FailureKind> MemorySystem::*field;
    core::FailureKind kind;
  };
  const std::vector<Fault> faults = {
      {&MemorySystem::write_failure, core::FailureKind::kDiskFull},
      {&MemorySystem::write_failure, core::FailureKind::kPermissionDenied},
      {&MemorySystem::close_failure, core::FailureKind::kDeviceIo},
      {&MemorySystem::cut_failure, core::FailureKind::kPermissionDenied},
  };
  for (const Fault& f : faults) {
    MemorySystem sys;
    sys.put("LEVELLIM.LST", "old");
    sys.*(f.field) = f.kind;
    convert::ListWriter w(sys);
    w.open("LEVELLIM.LST");
    w.write_line("a");
    EXPECT_EQ(close_kind(w), f.kind) << static_cast<int>(f.kind);
    EXPECT_FALSE(sys.any_open()) << static_cast<int>(f.kind);
  }
}

TEST(ListWriter, OpenFailure) {
  MemorySystem sys;
  sys.open_failure = core::FailureKind::kPermissionDenied;
  convert::ListWriter w(sys);
  EXPECT_EQ(failure_of([&] { w.open("LEVELLIM.LST"); }), core::FailureKind::kPermissionDenied);
  EXPECT_FALSE(sys.any_open());
}

}  // namespace
