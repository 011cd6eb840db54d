// A request to end on the Windows host, as the control handler files it on a close of the
// console: the first request counts, and it cuts reads short unless the ending holds it. A
// request stays filed for the life of the process, so these cases run in a process of their
// own (the win32-request test), never with the other cases.
#include <gtest/gtest.h>
#include <windows.h>

#include "host/common/byte_keyboard.hpp"
#include "host/win32/io.hpp"
#include "host/win32/process.hpp"
#include "host/win32/signals.hpp"
#include "host/win32/system.hpp"

namespace {

// A pipe with one byte waiting in it.
struct OneByte {
  HANDLE r = nullptr;
  HANDLE w = nullptr;
  OneByte() {
    if (!CreatePipe(&r, &w, nullptr, 0)) return;
    DWORD wrote = 0;
    WriteFile(w, "y", 1, &wrote, nullptr);
  }
  ~OneByte() {
    CloseHandle(r);
    CloseHandle(w);
  }
  host::Handle in() const { return host::win32::seam(r); }
  DWORD waiting() const {
    DWORD bytes = 0;
    PeekNamedPipe(r, nullptr, 0, nullptr, &bytes, nullptr);
    return bytes;
  }
};

TEST(WindowsRequest, CutsReadsAndWritesShortUnlessHeld) {
  host::Process& process = host::win32::start_process();
  host::System& sys = host::win32::system();
  ASSERT_EQ(process.pending_request(), 0);
  host::win32::file_request(CTRL_CLOSE_EVENT + 1);
  host::win32::file_request(CTRL_SHUTDOWN_EVENT + 1);
  EXPECT_EQ(process.pending_request(), CTRL_CLOSE_EVENT + 1);  // the first one counts

  OneByte pipe;
  ASSERT_NE(pipe.r, nullptr);
  char b = 0;
  const host::Result cut = sys.read(pipe.in(), &b, 1);
  EXPECT_EQ(cut.failure, core::FailureKind::kEndRequested);
  EXPECT_EQ(cut.count, 0u);

  // A write is not cut short by a request that is already pending: a line being stored
  // across a block is finished first, and the next read ends the run.
  const host::Result write = sys.write(host::win32::seam(pipe.w), "n", 1);
  EXPECT_EQ(write.failure, std::nullopt);
  EXPECT_EQ(write.count, 1u);

  // The redirected answer is not read either: the question ends at once.
  host::ByteKeyboard keyboard(sys, pipe.in());
  const host::KeyRead key = keyboard.read_key();
  EXPECT_EQ(key.byte, std::nullopt);
  EXPECT_EQ(key.failure, core::FailureKind::kEndRequested);

  // While the ending holds it, the read goes through, and finds the byte still there.
  process.hold_requests(true);
  const host::Result held = sys.read(pipe.in(), &b, 1);
  EXPECT_EQ(held.failure, std::nullopt);
  EXPECT_EQ(held.count, 1u);
  EXPECT_EQ(b, 'y');
  EXPECT_EQ(pipe.waiting(), 1u);  // the write's byte
  const host::Result held_write = sys.write(host::win32::seam(pipe.w), "n", 1);
  EXPECT_EQ(held_write.failure, std::nullopt);
  EXPECT_EQ(held_write.count, 1u);
  EXPECT_EQ(pipe.waiting(), 2u);
  process.hold_requests(false);
  host::win32::give_back_signals();
}

}  // namespace
