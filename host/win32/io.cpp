// The whole-buffer write that the files and the console share, and the file types.
#include "host/win32/io.hpp"

#include <windows.h>

#include "host/win32/failure_codes.hpp"

namespace host::win32 {

Result write_all(HANDLE h, const void* buf, std::size_t n) {
  const char* p = static_cast<const char*>(buf);
  Result r;
  const bool disk = GetFileType(h) == FILE_TYPE_DISK;
  while (r.count < n) {
    DWORD wrote = 0;
    const DWORD ask = static_cast<DWORD>(n - r.count > 0x40000000 ? 0x40000000 : n - r.count);
    if (!WriteFile(h, p + r.count, ask, &wrote, nullptr)) {
      r.failure = last_kind();
      return r;
    }
    r.count += wrote;
    // A write that takes nothing and reports nothing, or a disk file that takes only part:
    // the device took what it could.
    if (wrote == 0 || (r.count < n && disk)) return r;
  }
  return r;
}

FileType type_of_handle(HANDLE h) {
  switch (GetFileType(h)) {
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION info{};
      if (GetFileInformationByHandle(h, &info) &&
          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileType::kDirectory;
      }
      return FileType::kFile;
    }
    case FILE_TYPE_CHAR:
      return FileType::kDevice;
    case FILE_TYPE_PIPE:
      return FileType::kPipe;
    default:
      return FileType::kUnknown;
  }
}

}  // namespace host::win32
