// PWRD file.
#include "convert/pwrd_file.hpp"

#include "convert/file_rules.hpp"

namespace convert {

using core::signal_failure;
using core::Site;
using core::site_of;

// A device is refused before it is opened where the host can tell, as its opening alone may
// wait (a serial line waits for its carrier), and again once it is open.
void PwrdFile::open(const char* path) {
  if (const auto refusal = pwrd_refusal(sys_.type_of_name(path))) {
    signal_failure(*refusal, Site::kOpenPwrd);
  }
  const host::Result opened = sys_.open_read(path);
  if (opened.failure) signal_failure(*opened.failure, site_of(opened.address, Site::kOpenPwrd));
  if (const auto refusal = pwrd_refusal(sys_.type_of(opened.handle))) {
    (void)sys_.close(opened.handle);  // the refusal is the failure to report
    signal_failure(*refusal, Site::kOpenPwrd);
  }
  handle_ = opened.handle;
}

std::size_t PwrdFile::read_block(std::uint8_t* buf, std::size_t cap) {
  const host::Result got = sys_.read(handle_, buf, cap);
  if (got.failure) {
    signal_failure(kind_on(sys_.type_of(handle_), *got.failure),
                   site_of(got.address, Site::kReadPwrd));
  }
  return got.count;
}

std::optional<core::Failure> PwrdFile::close() {
  if (handle_ == host::kNoHandle) return std::nullopt;
  const host::Handle h = handle_;
  handle_ = host::kNoHandle;
  const host::Result closed = close_file(sys_, h);
  if (closed.failure)
    return core::Failure{*closed.failure, site_of(closed.address, Site::kClosePwrd)};
  return std::nullopt;
}

}  // namespace convert
