// Mapping Windows error codes to failure kinds.
#include "host/win32/failure_codes.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include "case_name.hpp"

namespace {

using core::FailureKind;

struct CodeCase {
  const char* name;
  DWORD code;
  FailureKind kind;
};

class FailureCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(FailureCodes, MapToTheirKind) {
  EXPECT_EQ(host::kind_from_win32_error(GetParam().code), GetParam().kind)
      << "code " << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(
    Full, FailureCodes,
    ::testing::Values(CodeCase{"disk full", ERROR_DISK_FULL, FailureKind::kDiskFull},
                      CodeCase{"handle disk full", ERROR_HANDLE_DISK_FULL, FailureKind::kDiskFull},
                      CodeCase{"file too large", ERROR_FILE_TOO_LARGE, FailureKind::kDiskFull}),
    testing_support::CaseName{});

INSTANTIATE_TEST_SUITE_P(
    Refused, FailureCodes,
    ::testing::Values(
        CodeCase{"write protect", ERROR_WRITE_PROTECT, FailureKind::kPermissionDenied},
        CodeCase{"access denied", ERROR_ACCESS_DENIED, FailureKind::kPermissionDenied},
        CodeCase{"sharing violation", ERROR_SHARING_VIOLATION, FailureKind::kPermissionDenied},
        CodeCase{"lock violation", ERROR_LOCK_VIOLATION, FailureKind::kPermissionDenied},
        CodeCase{"network access denied", ERROR_NETWORK_ACCESS_DENIED,
                 FailureKind::kPermissionDenied}),
    testing_support::CaseName{});

INSTANTIATE_TEST_SUITE_P(
    Opening, FailureCodes,
    ::testing::Values(
        CodeCase{"file not found", ERROR_FILE_NOT_FOUND, FailureKind::kFileNotFound},
        CodeCase{"path not found", ERROR_PATH_NOT_FOUND, FailureKind::kFileNotFound},
        CodeCase{"invalid drive", ERROR_INVALID_DRIVE, FailureKind::kFileNotFound},
        CodeCase{"bad netpath", ERROR_BAD_NETPATH, FailureKind::kFileNotFound},
        CodeCase{"bad net name", ERROR_BAD_NET_NAME, FailureKind::kFileNotFound},
        CodeCase{"invalid name", ERROR_INVALID_NAME, FailureKind::kBadFileName},
        CodeCase{"bad pathname", ERROR_BAD_PATHNAME, FailureKind::kBadFileName},
        CodeCase{"name too long", ERROR_FILENAME_EXCED_RANGE, FailureKind::kBadFileName},
        CodeCase{"directory name invalid", ERROR_DIRECTORY, FailureKind::kBadFileName}),
    testing_support::CaseName{});

INSTANTIATE_TEST_SUITE_P(Memory, FailureCodes,
                         ::testing::Values(CodeCase{"not enough memory", ERROR_NOT_ENOUGH_MEMORY,
                                                    FailureKind::kOutOfMemory},
                                           CodeCase{"outofmemory", ERROR_OUTOFMEMORY,
                                                    FailureKind::kOutOfMemory}),
                         testing_support::CaseName{});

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

// Anything the table lacks is a device I/O error, whatever its neighbours are.
INSTANTIATE_TEST_SUITE_P(
    Others, FailureCodes,
    ::testing::Values(
        CodeCase{"success", ERROR_SUCCESS, FailureKind::kDeviceIo},
        CodeCase{"invalid function", ERROR_INVALID_FUNCTION, FailureKind::kDeviceIo},
        CodeCase{"too many open files", ERROR_TOO_MANY_OPEN_FILES, FailureKind::kDeviceIo},
        CodeCase{"invalid handle", ERROR_INVALID_HANDLE, FailureKind::kDeviceIo},
        CodeCase{"broken pipe", ERROR_BROKEN_PIPE, FailureKind::kDeviceIo},
        CodeCase{"invalid parameter", ERROR_INVALID_PARAMETER, FailureKind::kDeviceIo},
        CodeCase{"largest code", 0xFFFFFFFF, FailureKind::kDeviceIo}),
    testing_support::CaseName{});

}  // namespace
