// The Windows host's files: CreateFileW with the sharing modes that stand for DOS's, 512-byte
// ReadFile and WriteFile calls, the cut as SetEndOfFile, and the same-file answer by volume
// and file ID. The file system already ignores case, so path resolution asks nothing of it.
#include "host/win32/system.hpp"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "host/common/requests.hpp"
#include "host/win32/failure_codes.hpp"
#include "host/win32/io.hpp"
#include "host/win32/names.hpp"
#include "host/win32/wide_text.hpp"

namespace host {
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

Result opened_or_failure(HANDLE h) {
  if (h == INVALID_HANDLE_VALUE) return {win32::last_kind()};
  Result r;
  r.handle = seam(h);
  return r;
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
  // The file system resolves names and ignores their case: the path goes on as typed, once
  // it is known to be a name the file calls can take.
  Result resolve(std::string_view typed, Path& out) override {
    if (is_bad_file_name(typed)) return {FailureKind::kBadFileName};
    out.cut_to(0);
    if (!out.append(typed)) return {FailureKind::kFileNotFound};
    return {};
  }

  // A device is known once it is open; its opening never waits.
  FileType type_of_name(const char*) override { return FileType::kUnknown; }

  Result open_read(const char* path) override {
    // The compatibility sharing mode: others may read and write it meanwhile. A directory
    // cannot be opened this way, so it fails here.
    return opened_or_failure(CreateFileW(wide_from_bytes(path).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  Result open_list(const char* name) override {
    // Others may read the list meanwhile, but no second run may open it for writing: the
    // sharing mode is the hold that a second run meets.
    return opened_or_failure(CreateFileW(wide_from_bytes(name).c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  // The same file is the same volume and file ID. A pipe without one (a named pipe, which
  // lives in the pipe namespace and never in a folder) can never be the list; any other open
  // PWRD whose ID cannot be read cannot be told apart from the list, so it counts as the list
  // and is refused.
  bool is_same_file(Handle h, const char* list_name) override {
    const std::optional<FileId> open_file = id_of(native(h));
    if (!open_file) return GetFileType(native(h)) != FILE_TYPE_PIPE;
    return id_of_name(list_name) == open_file;
  }

  // Once both are open: a list whose ID cannot be read (a device) is no file that PWRD can be,
  // and a PWRD without one is a pipe by now, as is_same_file refused every other.
  bool is_same_open_file(Handle h, Handle list) override {
    const std::optional<FileId> open_file = id_of(native(h));
    return open_file && id_of(native(list)) == open_file;
  }

  FileType type_of(Handle h) override { return win32::type_of_handle(native(h)); }

  // A request to end cuts the next read short, before anything moves: the close of the
  // console arrives on a thread of its own, and the run ends within a block. A write is not
  // cut short, so a line being stored across a block is finished before the run ends.
  Result read(Handle h, void* buf, std::size_t n) override {
    if (requests().cut_calls()) return {FailureKind::kEndRequested};
    DWORD got = 0;
    Result r;
    if (ReadFile(native(h), buf, static_cast<DWORD>(n), &got, nullptr)) {
      r.count = got;
      return r;
    }
    const DWORD code = GetLastError();
    // The writer of a pipe has gone, by closing its end or, for a named pipe's server, by
    // disconnecting it: that is the end of the data.
    if (code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED || code == ERROR_HANDLE_EOF) {
      return r;
    }
    return {kind_from_win32_error(code)};
  }

  Result write(Handle h, const void* buf, std::size_t n) override {
    return win32::write_all(native(h), buf, n);
  }

  Result cut(Handle h) override {
    const LARGE_INTEGER start{};
    if (!SetFilePointerEx(native(h), start, nullptr, FILE_BEGIN) || !SetEndOfFile(native(h))) {
      return {win32::last_kind()};
    }
    return {};
  }

  Result close(Handle h) override {
    if (CloseHandle(native(h))) return {};
    return {win32::last_kind()};
  }
};

}  // namespace

System& win32::system() {
  static WindowsSystem system;
  return system;
}

}  // namespace host
