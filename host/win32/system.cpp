// The Windows host's files: CreateFileW with the sharing modes that stand for DOS's, 512-byte
// ReadFile and WriteFile calls, the cut as SetEndOfFile, and the same-file answer by volume
// and file ID. The file system already ignores case, so path resolution asks nothing of it.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "host/win32/names.hpp"
#include "host/win32/failure_codes.hpp"
#include "host/win32/io.hpp"
#include "host/system.hpp"
#include "host/win32/wide_text.hpp"

namespace host {
namespace win32 {

FailureKind last_kind(HANDLE h) {
  const DWORD code = GetLastError();
  if (h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_CHAR) return FailureKind::kDeviceIo;
  return kind_from_win32_error(code);
}

Moved write_all(HANDLE h, const void* buf, std::size_t n) {
  const char* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  const bool disk = GetFileType(h) == FILE_TYPE_DISK;
  while (done < n) {
    DWORD wrote = 0;
    const DWORD ask = static_cast<DWORD>(n - done > 0x40000000 ? 0x40000000 : n - done);
    if (!WriteFile(h, p + done, ask, &wrote, nullptr)) return {done, last_kind(h)};
    done += wrote;
    // A write that takes nothing and reports nothing: the device is full.
    if (wrote == 0) return {done, disk ? FailureKind::kDiskFull : FailureKind::kDeviceIo};
    if (done < n && disk) return {done, FailureKind::kDiskFull};
  }
  return {done, std::nullopt};
}

}  // namespace win32

namespace {

using win32::native;
using win32::seam;

// FILE_ID_INFO and its class, which the headers hide below Windows 8.
struct FileId128Info {
  ULONGLONG volume_serial;
  BYTE id[16];
};
constexpr auto kFileIdInfoClass = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

// How the file system knows a file, whatever name or link reached it: its volume and file ID.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

Opened opened_or_failure(HANDLE h) {
  if (h == INVALID_HANDLE_VALUE) return {kNoHandle, win32::last_kind(INVALID_HANDLE_VALUE)};
  return {seam(h), std::nullopt};
}

std::optional<FileId> id_of(HANDLE h) {
  // The 128-bit ID where the system has it (Windows 8 on; ReFS needs it), else the 64-bit index.
  FileId128Info info{};
  if (GetFileInformationByHandleEx(h, kFileIdInfoClass, &info, sizeof info)) {
    FileId id{info.volume_serial, 0, 0};
    std::memcpy(&id.low, info.id, 8);
    std::memcpy(&id.high, info.id + 8, 8);
    return id;
  }
  BY_HANDLE_FILE_INFORMATION basic{};
  if (!GetFileInformationByHandle(h, &basic)) return std::nullopt;
  return FileId{basic.dwVolumeSerialNumber, 0,
                (static_cast<std::uint64_t>(basic.nFileIndexHigh) << 32) | basic.nFileIndexLow};
}

// The ID of the file a name refers to. Attributes only, with every sharing mode, so that a
// list open elsewhere is still found; a link is followed to its target.
std::optional<FileId> id_of_name(const char* path) {
  const HANDLE h = CreateFileW(wide_from_bytes(path).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileId> id = id_of(h);
  CloseHandle(h);
  return id;
}

class WindowsSystem final : public System {
 public:
  Opened open_read(const char* path) override {
    // The compatibility sharing mode: others may read and write it meanwhile. A directory
    // cannot be opened this way, so it fails here.
    const Opened opened = opened_or_failure(
        CreateFileW(wide_from_bytes(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // PWRD names a file or a pipe, never a device: CON, AUX, COM1 or NUL would block the run
    // in its read or give it nothing to convert.
    if (!opened.failure && GetFileType(native(opened.handle)) == FILE_TYPE_CHAR) {
      CloseHandle(native(opened.handle));
      return {kNoHandle, FailureKind::kBadFileName};
    }
    return opened;
  }

  Opened open_list(const char* path) override {
    // Others may read the list meanwhile, but no second run may open it for writing: the
    // sharing mode is the hold that a second run meets.
    return opened_or_failure(CreateFileW(wide_from_bytes(path).c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  // A request to end cuts the next read short, before anything moves: the close of the
  // console arrives on a thread of its own, and the run ends within a block. A write is not
  // cut short, so a line being stored across a block is finished before the run ends.
  Moved read(Handle h, void* buf, std::size_t n) override {
    if (win32::request_cuts_calls()) return {0, std::nullopt, true};
    DWORD got = 0;
    if (ReadFile(native(h), buf, static_cast<DWORD>(n), &got, nullptr)) return {got, std::nullopt};
    const DWORD code = GetLastError();
    // The writer of a pipe has gone: that is the end of the data.
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return {0, std::nullopt};
    SetLastError(code);
    return {0, win32::last_kind(native(h))};
  }

  Moved write(Handle h, const void* buf, std::size_t n) override {
    return win32::write_all(native(h), buf, n);
  }

  std::optional<FailureKind> cut(Handle h) override {
    if (GetFileType(native(h)) != FILE_TYPE_DISK) return std::nullopt;
    const LARGE_INTEGER start{};
    if (!SetFilePointerEx(native(h), start, nullptr, FILE_BEGIN) || !SetEndOfFile(native(h))) {
      return win32::last_kind(native(h));
    }
    return std::nullopt;
  }

  std::optional<FailureKind> close(Handle h) override {
    const bool device = GetFileType(native(h)) == FILE_TYPE_CHAR;
    if (CloseHandle(native(h))) return std::nullopt;
    return device ? FailureKind::kDeviceIo : kind_from_win32_error(GetLastError());
  }

  // The same file is the same volume and file ID. A pipe without one (a named pipe, which
  // lives in the pipe namespace and never in a folder) can never be the list; any other open
  // PWRD whose ID cannot be read cannot be told apart from the list, so it counts as the list
  // and is refused.
  bool is_same_file(Handle h, const char* list_path) override {
    const std::optional<FileId> open_file = id_of(native(h));
    if (!open_file) return GetFileType(native(h)) != FILE_TYPE_PIPE;
    return id_of_name(list_path) == open_file;
  }

  // The file system resolves names and ignores their case.
  Names names() const override { return Names::kHost; }
  bool is_bad_name(std::string_view text) const override { return is_bad_file_name(text); }
  // The longest path that the wide file calls take at all.
  std::size_t max_path() const override { return 32767; }
};

}  // namespace

System& real_system() {
  static WindowsSystem system;
  return system;
}

}  // namespace host
