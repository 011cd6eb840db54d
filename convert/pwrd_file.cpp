// PWRD file.
#include "convert/pwrd_file.hpp"

#include "host/failure.hpp"
#include "host/signals.hpp"

namespace convert {

void PwrdFile::open(const std::string& path) {
  const host::Opened opened = sys_.open_read(path);
  if (opened.failure) host::signal_failure(*opened.failure, host::Site::kOpenPwrd);
  const std::optional<host::FileId> id = sys_.identity(opened.handle);
  if (!id) {
    (void)sys_.close(opened.handle);  // given up: the failure to report is the identity's
    host::signal_failure(host::FailureKind::kPathFileAccess, host::Site::kStatPwrd);
  }
  handle_ = opened.handle;
  id_ = *id;
}

std::size_t PwrdFile::read_block(std::uint8_t* buf, std::size_t cap) {
  host::check_termination();
  const host::Moved got = sys_.read(handle_, buf, cap);
  if (got.failure) host::signal_failure(*got.failure, host::Site::kReadPwrd);
  return got.bytes;
}

void PwrdFile::close() {
  if (handle_ == host::kNoHandle) return;
  const host::Handle h = handle_;
  handle_ = host::kNoHandle;
  if (const auto failure = sys_.close(h)) host::signal_failure(*failure, host::Site::kClosePwrd);
}

}  // namespace convert
