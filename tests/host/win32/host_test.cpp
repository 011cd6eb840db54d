// The Windows host's files and streams on a real disk: the sharing modes, a directory as
// PWRD, the same file by hard link, the cut, the end of a pipe, and which handles are the
// console.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <thread>

#include "host/win32/io.hpp"
#include "host/win32/process.hpp"
#include "host/win32/system.hpp"
#include "scratch_dir.hpp"

namespace {

using core::FailureKind;
using testing_support::ScratchDir;

host::System& sys() {
  return host::win32::system();
}

// Opens a file and hands it back closed at the end of the scope.
struct Open {
  host::Result opened;
  explicit Open(host::Result o) : opened(o) {}
  ~Open() {
    if (opened.handle != host::kNoHandle) sys().close(opened.handle);
  }
  bool ok() const { return opened.handle != host::kNoHandle && !opened.failure; }
};

// The list's sharing mode lets others read it but refuses a second writer: that is the hold
// a second run meets. PWRD, opened in the compatibility mode, stays open for both.
TEST(WindowsHost, ListRefusesASecondWriterButNotReaders) {
  ScratchDir dir;
  ScratchDir::write("LEVELLIM.LST", "old");
  Open first(sys().open_list("LEVELLIM.LST"));
  ASSERT_TRUE(first.ok());
  Open second(sys().open_list("LEVELLIM.LST"));
  EXPECT_EQ(second.opened.handle, host::kNoHandle);
  EXPECT_EQ(second.opened.failure, FailureKind::kPermissionDenied);
  Open reader(sys().open_read("LEVELLIM.LST"));
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(ScratchDir::read("LEVELLIM.LST"), "old");  // opening cuts nothing
}

TEST(WindowsHost, ListIsCreatedWhenMissingAndCutOnRequest) {
  ScratchDir dir;
  {
    Open list(sys().open_list("LEVELLIM.LST"));
    ASSERT_TRUE(list.ok());
  }
  EXPECT_TRUE(std::filesystem::exists("LEVELLIM.LST"));
  ScratchDir::write("LEVELLIM.LST", "old contents");
  Open list(sys().open_list("LEVELLIM.LST"));
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(sys().write(list.opened.handle, "ab", 2).count, 2u);
  EXPECT_EQ(sys().cut(list.opened.handle).failure, std::nullopt);
  EXPECT_EQ(sys().write(list.opened.handle, "xy", 2).count, 2u);
  EXPECT_EQ(sys().close(list.opened.handle).failure, std::nullopt);
  list.opened.handle = host::kNoHandle;
  EXPECT_EQ(ScratchDir::read("LEVELLIM.LST"), "xy");  // the cut goes back to the start
}

TEST(WindowsHost, OpeningsThatFail) {
  ScratchDir dir;
  std::filesystem::create_directories("adir");
  Open directory(sys().open_read("adir"));
  EXPECT_EQ(directory.opened.handle, host::kNoHandle);
  EXPECT_TRUE(directory.opened.failure.has_value());
  Open missing(sys().open_read("missing"));
  EXPECT_EQ(missing.opened.failure, FailureKind::kFileNotFound);
  Open no_folder(sys().open_read("nodir\\PWRD"));
  EXPECT_EQ(no_folder.opened.failure, FailureKind::kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists("missing"));  // reading never creates
}

// The list is the open file by any name of it: a hard link, another spelling, and also while
// the list is held. Another file, or a list that does not exist yet, is not.
TEST(WindowsHost, SameFileByVolumeAndFileId) {
  ScratchDir dir;
  ScratchDir::write("LEVELLIM.LST", "x");
  ScratchDir::write("OTHER", "x");
  ASSERT_TRUE(CreateHardLinkW(L"HARD", L"LEVELLIM.LST", nullptr));
  struct Case {
    const char* pwrd;
    const char* list;
    bool same;
  };
  const Case cases[] = {
      {"LEVELLIM.LST", "LEVELLIM.LST", true},     // the same name
      {"HARD", "LEVELLIM.LST", true},             // a hard link
      {"LEVELLIM.LST", ".\\levellim.lst", true},  // another spelling: the file system ignores case
      {"OTHER", "LEVELLIM.LST", false},           // another file
      {"LEVELLIM.LST", "OTHER", false},           // the other way round
      {"OTHER", "MISSING.LST", false},            // no list yet
  };
  for (const Case& c : cases) {
    Open pwrd(sys().open_read(c.pwrd));
    ASSERT_TRUE(pwrd.ok()) << c.pwrd;
    EXPECT_EQ(sys().is_same_file(pwrd.opened.handle, c.list), c.same) << c.pwrd << " " << c.list;
  }
  Open held(sys().open_list("LEVELLIM.LST"));
  ASSERT_TRUE(held.ok());
  Open pwrd(sys().open_read("HARD"));
  ASSERT_TRUE(pwrd.ok());
  EXPECT_TRUE(sys().is_same_file(pwrd.opened.handle, "LEVELLIM.LST"));  // found while held
}

// A handle whose file ID cannot be read cannot be told apart from the list: it counts as the
// list, as the guard refused such a PWRD before.
TEST(WindowsHost, SameFileWithoutAnIdIsRefused) {
  ScratchDir dir;
  ScratchDir::write("LEVELLIM.LST", "x");
  const HANDLE no_file = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // a handle, but no file's
  ASSERT_NE(no_file, nullptr);
  EXPECT_TRUE(sys().is_same_file(host::win32::seam(no_file), "LEVELLIM.LST"));
  CloseHandle(no_file);
}

// A named pipe has no file ID, yet it lives in the pipe namespace and can never be the list:
// it is read as PWRD, as a FIFO is on Linux. So is an anonymous pipe's end.
TEST(WindowsHost, PipeWithoutAnIdIsNeverTheList) {
  ScratchDir dir;
  ScratchDir::write("LEVELLIM.LST", "x");
  const wchar_t* name = L"\\\\.\\pipe\\tiersync-host-test";
  const HANDLE server = CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                         512, 512, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  Open pwrd(sys().open_read("\\\\.\\pipe\\tiersync-host-test"));
  ASSERT_TRUE(pwrd.ok());
  EXPECT_FALSE(sys().is_same_file(pwrd.opened.handle, "LEVELLIM.LST"));
  DWORD wrote = 0;
  ASSERT_TRUE(WriteFile(server, "A1\r\n", 4, &wrote, nullptr));
  CloseHandle(server);
  char got[8] = {};
  EXPECT_EQ(sys().read(pwrd.opened.handle, got, sizeof got).count, 4u);
  EXPECT_STREQ(got, "A1\r\n");
  HANDLE r = nullptr;
  HANDLE w = nullptr;
  ASSERT_TRUE(CreatePipe(&r, &w, nullptr, 0));
  EXPECT_FALSE(sys().is_same_file(host::win32::seam(r), "LEVELLIM.LST"));
  CloseHandle(r);
  CloseHandle(w);
}

// The writer of a pipe going away is the end of the data, not a failure.
TEST(WindowsHost, BrokenPipeIsTheEnd) {
  HANDLE r = nullptr;
  HANDLE w = nullptr;
  ASSERT_TRUE(CreatePipe(&r, &w, nullptr, 0));
  DWORD wrote = 0;
  ASSERT_TRUE(WriteFile(w, "y", 1, &wrote, nullptr));
  CloseHandle(w);
  char b = 0;
  const host::Result first = sys().read(host::win32::seam(r), &b, 1);
  EXPECT_EQ(first.count, 1u);
  EXPECT_EQ(b, 'y');
  const host::Result second = sys().read(host::win32::seam(r), &b, 1);
  EXPECT_EQ(second.count, 0u);
  EXPECT_EQ(second.failure, std::nullopt);
  CloseHandle(r);
}

// A named pipe's server that goes on to its next client writes, waits until the client has
// read everything, and disconnects: the client's next read fails as "pipe not connected",
// which is the end of the data as well.
TEST(WindowsHost, DisconnectedPipeIsTheEnd) {
  const wchar_t* name = L"\\\\.\\pipe\\tiersync-host-disconnect";
  const HANDLE server = CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                         512, 512, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  Open pwrd(sys().open_read("\\\\.\\pipe\\tiersync-host-disconnect"));
  ASSERT_TRUE(pwrd.ok());
  std::thread serving([server] {
    DWORD wrote = 0;
    WriteFile(server, "A1\r\n", 4, &wrote, nullptr);
    FlushFileBuffers(server);
    DisconnectNamedPipe(server);
  });
  char got[8] = {};
  const host::Result first = sys().read(pwrd.opened.handle, got, sizeof got);
  EXPECT_EQ(first.count, 4u);
  EXPECT_STREQ(got, "A1\r\n");
  serving.join();
  const host::Result after = sys().read(pwrd.opened.handle, got, sizeof got);
  EXPECT_EQ(after.count, 0u);
  EXPECT_EQ(after.failure, std::nullopt);
  CloseHandle(server);
}

// Only a console handle has a console mode: a file, a pipe and NUL are redirected.
TEST(WindowsHost, FilesPipesAndNulAreNotTheConsole) {
  ScratchDir dir;
  ScratchDir::write("f", "");
  Open file(sys().open_read("f"));
  ASSERT_TRUE(file.ok());
  EXPECT_FALSE(host::win32::is_console(file.opened.handle));
  HANDLE r = nullptr;
  HANDLE w = nullptr;
  ASSERT_TRUE(CreatePipe(&r, &w, nullptr, 0));
  EXPECT_FALSE(host::win32::is_console(host::win32::seam(r)));
  EXPECT_FALSE(host::win32::is_console(host::win32::seam(w)));
  CloseHandle(r);
  CloseHandle(w);
  const HANDLE nul =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(host::win32::is_console(host::win32::seam(nul)));
  CloseHandle(nul);
}

// What each file is, for the tool's rules: a disk file, a pipe, or a device such as NUL.
TEST(WindowsHost, FileTypes) {
  ScratchDir dir;
  ScratchDir::write("f", "");
  Open file(sys().open_read("f"));
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(sys().type_of(file.opened.handle), host::FileType::kFile);
  HANDLE r = nullptr;
  HANDLE w = nullptr;
  ASSERT_TRUE(CreatePipe(&r, &w, nullptr, 0));
  EXPECT_EQ(sys().type_of(host::win32::seam(r)), host::FileType::kPipe);
  CloseHandle(r);
  CloseHandle(w);
  Open nul(sys().open_read("NUL"));
  ASSERT_TRUE(nul.ok());
  EXPECT_EQ(sys().type_of(nul.opened.handle), host::FileType::kDevice);
}

// The file system resolves names and ignores case: the path goes to the file calls as typed,
// whatever the directory holds; separators, dots and a drive prefix are left to the system.
// A name that the file calls cannot take is refused first.
TEST(WindowsHost, NamesGoOnAsTyped) {
  ScratchDir dir;
  std::filesystem::create_directories("Pcb/main");
  ScratchDir::write("Pcb/main/pwrd", "x");
  for (const std::string typed :
       {"pcb/main/pwrd", "PCB\\MAIN\\PWRD", ".\\pcb\\.\\main\\..\\main\\pwrd", "c:pwrd",
        "C:\\PCB\\PWRD", "\\\\SERVER\\SHARE\\PWRD", "pwrd  "}) {
    host::Path out;
    EXPECT_EQ(sys().resolve(typed, out).failure, std::nullopt) << typed;
    EXPECT_EQ(out.view(), typed);
  }
  for (const std::string name : {"\t",
                                 "a\x01"
                                 "b",
                                 "PW*RD", "PWRD?", "<PWRD", "PWRD>", "A|B", "PWRD:STREAM"}) {
    host::Path out;
    EXPECT_EQ(sys().resolve(name, out).failure, FailureKind::kBadFileName) << name;
  }
  host::Path out;
  EXPECT_EQ(sys().resolve(std::string(host::kMaxPath + 1, 'a'), out).failure,
            FailureKind::kFileNotFound);
}

}  // namespace
