// Mapping Windows error codes to failure kinds: the code that each real call gives, and the
// rows of the table that no call here can meet.
#include "host/win32/failure_codes.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>

#include "case_name.hpp"
#include "scratch_dir.hpp"

namespace {

using core::FailureKind;
using testing_support::ScratchDir;

// OPEN_EXISTING never creates a file, so a missing name stays a failure. Without
// FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened here, which the "d" case relies on. The
// sharing mode is a parameter because one case needs a handle that shares nothing.
HANDLE open_existing(const wchar_t* path, DWORD access, DWORD share) {
  return CreateFileW(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Shares reading and writing, so that when an opening of "f" is refused for sharing, the cause is
// the mode of the handle already open and not this one.
HANDLE open_shared(const wchar_t* path, DWORD access) {
  return open_existing(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE);
}

// Whether the handle is a failed opening; an opened one is closed again.
bool fails(HANDLE h) {
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. Nothing else is called on
  // this path, so the code of the failed opening is still there for the test to read.
  if (h == INVALID_HANDLE_VALUE) return true;
  CloseHandle(h);
  return false;
}

// A call that fails, in the scratch directory with the file "f" and the directory "d": true
// when it failed, with its code left in GetLastError.
struct CallCase {
  // Label of the case. It must be unique within its instantiation, since GoogleTest refuses
  // duplicate test names.
  const char* name;
  // Runs inside the test body, not when the suite is registered, so "f" and "d" exist by then. A
  // callable that cleans up after the failing call has to save the code and set it again.
  std::function<bool()> fails;
  FailureKind kind;
};

// Holds no state: each case builds its own directory in the test body, so no case depends on what
// another left behind.
class FailingCalls : public ::testing::TestWithParam<CallCase> {};

// Makes the files, runs the call, takes its code and maps it. This checks two things at once:
// which code the system really gives, and which kind that code becomes.
TEST_P(FailingCalls, GiveTheirKind) {
  // Has to come before the file and directory are made, since they and the paths in the cases are
  // relative names. It lives until the end of the body.
  ScratchDir dir;
  ScratchDir::write("f", "x");
  std::filesystem::create_directory("d");
  // Stops the test here, because after a call that succeeded GetLastError says nothing about the
  // case.
  ASSERT_TRUE(GetParam().fails()) << "the call succeeded";
  // Read before anything else is called: the last error is one value per thread, and a later
  // system call may overwrite it.
  const DWORD code = GetLastError();
  EXPECT_EQ(host::kind_from_win32_error(code), GetParam().kind) << "code " << code;
}

// A missing file gives ERROR_FILE_NOT_FOUND and a missing folder ERROR_PATH_NOT_FOUND, yet both
// become kFileNotFound. So does "f\x", where a plain file stands in the place of a folder. The
// last case is no opening: SetCurrentDirectoryW returns zero on failure, hence the negation, and a
// failed call leaves the current directory as it was.
INSTANTIATE_TEST_SUITE_P(
    Opening, FailingCalls,
    ::testing::Values(
        CallCase{"a missing file", [] { return fails(open_shared(L"nothere", GENERIC_READ)); },
                 FailureKind::kFileNotFound},
        CallCase{"a missing folder", [] { return fails(open_shared(L"nodir\\x", GENERIC_READ)); },
                 FailureKind::kFileNotFound},
        CallCase{"a file as a folder", [] { return fails(open_shared(L"f\\x", GENERIC_READ)); },
                 FailureKind::kFileNotFound},
        CallCase{"a name with a bad character",
                 [] { return fails(open_shared(L"a<b", GENERIC_READ)); },
                 FailureKind::kBadFileName},
        CallCase{"a file as the current directory", [] { return !SetCurrentDirectoryW(L"f"); },
                 FailureKind::kBadFileName}),
    testing_support::CaseName{});

// Different refusals share one kind: ERROR_ACCESS_DENIED for the directory and for the write,
// ERROR_SHARING_VIOLATION for the file held by another handle.
INSTANTIATE_TEST_SUITE_P(
    Refused, FailingCalls,
    ::testing::Values(CallCase{"a directory opened as a file",
                               [] { return fails(open_shared(L"d", GENERIC_READ)); },
                               FailureKind::kPermissionDenied},
                      CallCase{"a write through a handle for reading",
                               [] {
                                 // The opening itself succeeds, as "f" exists and only reading is
                                 // asked for. The refusal comes from WriteFile, because the handle
                                 // lacks write access.
                                 const HANDLE h = open_shared(L"f", GENERIC_READ);
                                 DWORD n = 0;
                                 const bool failed = !WriteFile(h, "x", 1, &n, nullptr);
                                 // Saved before CloseHandle, which may change the last error.
                                 const DWORD code = GetLastError();
                                 CloseHandle(h);
                                 // Put back because the test reads the code only after this
                                 // callable has returned.
                                 SetLastError(code);
                                 return failed;
                               },
                               FailureKind::kPermissionDenied},
                      CallCase{"a file that another handle holds unshared",
                               [] {
                                 // A sharing mode of 0 keeps out every later opening for reading
                                 // or writing while this handle is open, even one from the same
                                 // process.
                                 const HANDLE held =
                                     open_existing(L"f", GENERIC_READ | GENERIC_WRITE, 0);
                                 // Must run while the first handle is still open; once that is
                                 // closed, the same opening would succeed.
                                 const bool failed = fails(open_shared(L"f", GENERIC_READ));
                                 const DWORD code = GetLastError();
                                 CloseHandle(held);
                                 SetLastError(code);
                                 return failed;
                               },
                               FailureKind::kPermissionDenied}),
    testing_support::CaseName{});

// Codes the table lacks are device I/O errors.
INSTANTIATE_TEST_SUITE_P(Others, FailingCalls,
                         ::testing::Values(CallCase{"a read of no handle",
                                                    [] {
                                                      // Only its address is needed: the read fails, so the
                                                      // byte is never filled or looked at.
                                                      char byte;
                                                      DWORD n = 0;
                                                      // Fails with ERROR_INVALID_HANDLE. There is no
                                                      // handle to close afterwards, so the code needs no
                                                      // saving.
                                                      return !ReadFile(INVALID_HANDLE_VALUE, &byte,
                                                                       1, &n, nullptr);
                                                    },
                                                    FailureKind::kDeviceIo},
                                           CallCase{"a read of a pipe whose writer is gone",
                                                    [] {
                                                      HANDLE r = nullptr;
                                                      HANDLE w = nullptr;
                                                      // Returning false makes the test stop at its
                                                      // assertion, so an error from CreatePipe is not
                                                      // taken for the code of the read.
                                                      if (!CreatePipe(&r, &w, nullptr, 0))
                                                        return false;
                                                      // With the only writer gone and the pipe empty, the
                                                      // read fails at once with ERROR_BROKEN_PIPE. With
                                                      // the write end still open it would wait for data
                                                      // that never comes. The mapping alone calls this
                                                      // code a device I/O error; that it means the end of
                                                      // the data is decided by the host's read.
                                                      CloseHandle(w);
                                                      char byte;
                                                      DWORD n = 0;
                                                      const bool failed =
                                                          !ReadFile(r, &byte, 1, &n, nullptr);
                                                      const DWORD code = GetLastError();
                                                      CloseHandle(r);
                                                      SetLastError(code);
                                                      return failed;
                                                    },
                                                    FailureKind::kDeviceIo}),
                         testing_support::CaseName{});

// The rows that no call here can meet, checked as written: a full or size-limited volume (the
// end-to-end cases meet a full disk on a tmpfs under Wine), a write-protected medium, a lock
// (Wine does not refuse a read of a range that the same process locked), the network, names
// that Wine reports as a missing file or folder instead (a drive that does not exist, an
// overlong name, a bad path name), memory, and failing hardware.
struct CodeCase {
  const char* name;
  // Given to the mapping directly, so the row is checked without bringing about the condition on
  // the machine.
  DWORD code;
  FailureKind kind;
};

// Separate from FailingCalls because the parameter type differs. Instantiation names such as
// "Opening" can therefore be used again here.
class FailureCodes : public ::testing::TestWithParam<CodeCase> {};

// Needs no scratch directory and no last error, as the code is passed in as an argument.
TEST_P(FailureCodes, MapToTheirKind) {
  EXPECT_EQ(host::kind_from_win32_error(GetParam().code), GetParam().kind)
      << "code " << GetParam().code;
}

// A file over the size limit counts as a full disk, although the volume may still have room.
INSTANTIATE_TEST_SUITE_P(
    Full, FailureCodes,
    ::testing::Values(CodeCase{"disk full", ERROR_DISK_FULL, FailureKind::kDiskFull},
                      CodeCase{"handle disk full", ERROR_HANDLE_DISK_FULL, FailureKind::kDiskFull},
                      CodeCase{"file too large", ERROR_FILE_TOO_LARGE, FailureKind::kDiskFull}),
    testing_support::CaseName{});

INSTANTIATE_TEST_SUITE_P(Refused, FailureCodes,
                         ::testing::Values(CodeCase{"write protect", ERROR_WRITE_PROTECT,
                                                    FailureKind::kPermissionDenied},
                                           CodeCase{"lock violation", ERROR_LOCK_VIOLATION,
                                                    FailureKind::kPermissionDenied},
                                           CodeCase{"network access denied",
                                                    ERROR_NETWORK_ACCESS_DENIED,
                                                    FailureKind::kPermissionDenied}),
                         testing_support::CaseName{});

// The split is between a place that is not found (drive, network path, share) and a name that is
// itself wrong, by its form or its length.
INSTANTIATE_TEST_SUITE_P(
    Opening, FailureCodes,
    ::testing::Values(CodeCase{"invalid drive", ERROR_INVALID_DRIVE, FailureKind::kFileNotFound},
                      CodeCase{"bad netpath", ERROR_BAD_NETPATH, FailureKind::kFileNotFound},
                      CodeCase{"bad net name", ERROR_BAD_NET_NAME, FailureKind::kFileNotFound},
                      CodeCase{"bad pathname", ERROR_BAD_PATHNAME, FailureKind::kBadFileName},
                      CodeCase{"name too long", ERROR_FILENAME_EXCED_RANGE,
                               FailureKind::kBadFileName}),
    testing_support::CaseName{});

// Windows has two codes for memory running out, and both must give the same kind.
INSTANTIATE_TEST_SUITE_P(Memory, FailureCodes,
                         ::testing::Values(CodeCase{"not enough memory", ERROR_NOT_ENOUGH_MEMORY,
                                                    FailureKind::kOutOfMemory},
                                           CodeCase{"outofmemory", ERROR_OUTOFMEMORY,
                                                    FailureKind::kOutOfMemory}),
                         testing_support::CaseName{});

// Similar codes can part ways: a write fault is kDeviceFault, but a read fault is kDeviceIo. As
// kDeviceIo is also the answer for codes the table lacks, the last two rows pass whether or not
// the table lists them.
INSTANTIATE_TEST_SUITE_P(
    Devices, FailureCodes,
    ::testing::Values(CodeCase{"bad unit", ERROR_BAD_UNIT, FailureKind::kDeviceUnavailable},
                      CodeCase{"device gone", ERROR_DEV_NOT_EXIST, FailureKind::kDeviceUnavailable},
                      CodeCase{"not ready", ERROR_NOT_READY, FailureKind::kDiskNotReady},
                      CodeCase{"timeout", ERROR_SEM_TIMEOUT, FailureKind::kDeviceTimeout},
                      CodeCase{"write fault", ERROR_WRITE_FAULT, FailureKind::kDeviceFault},
                      CodeCase{"out of paper", ERROR_OUT_OF_PAPER, FailureKind::kOutOfPaper},
                      CodeCase{"not a dos disk", ERROR_NOT_DOS_DISK, FailureKind::kDiskMedia},
                      CodeCase{"unrecognized media", ERROR_UNRECOGNIZED_MEDIA,
                               FailureKind::kDiskMedia},
                      CodeCase{"crc", ERROR_CRC, FailureKind::kDiskMedia},
                      CodeCase{"sector not found", ERROR_SECTOR_NOT_FOUND, FailureKind::kDiskMedia},
                      CodeCase{"read fault", ERROR_READ_FAULT, FailureKind::kDeviceIo},
                      CodeCase{"general failure", ERROR_GEN_FAILURE, FailureKind::kDeviceIo}),
    testing_support::CaseName{});

// Anything the table lacks is a device I/O error, whatever its neighbours are; these codes no
// failing call of the tool gives on purpose.
INSTANTIATE_TEST_SUITE_P(
    Others, FailureCodes,
    ::testing::Values(
        CodeCase{"success", ERROR_SUCCESS, FailureKind::kDeviceIo},
        CodeCase{"invalid function", ERROR_INVALID_FUNCTION, FailureKind::kDeviceIo},
        CodeCase{"too many open files", ERROR_TOO_MANY_OPEN_FILES, FailureKind::kDeviceIo},
        CodeCase{"invalid parameter", ERROR_INVALID_PARAMETER, FailureKind::kDeviceIo},
        CodeCase{"largest code", 0xFFFFFFFF, FailureKind::kDeviceIo}),
    testing_support::CaseName{});

}  // namespace
