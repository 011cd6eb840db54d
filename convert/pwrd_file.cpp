// PWRD file.
#include "convert/pwrd_file.hpp"

#include "convert/trap.hpp"
#include "host/core_entry.hpp"

namespace convert {

// Each call's result is handled in the same order: a request to end first, then a failure,
// signalled at the call's own address or else the step's fixed site. The handle is stored only
// after both checks; close returns its failure instead of signalling it.
void PwrdFile::open(const char* path) {
  const host::Opened opened = sys_.open_read(path);
  if (opened.ended) host::end_on_request();
  if (opened.failure)
    signal_failure(*opened.failure, host::site_of(opened.address, host::Site::kOpenPwrd));
  handle_ = opened.handle;
}

std::size_t PwrdFile::read_block(std::uint8_t* buf, std::size_t cap) {
  const host::Moved got = sys_.read(handle_, buf, cap);
  if (got.ended) host::end_on_request();
  if (got.failure) signal_failure(*got.failure, host::site_of(got.address, host::Site::kReadPwrd));
  return got.bytes;
}

std::optional<host::Failure> PwrdFile::close() {
  if (handle_ == host::kNoHandle) return std::nullopt;
  const host::Handle h = handle_;
  // Cleared before the host call, so a repeated close does nothing, even after a failed one.
  handle_ = host::kNoHandle;
  if (const auto failure = sys_.close(h)) {
    return host::Failure{*failure, host::site_of(sys_.failure_address(), host::Site::kClosePwrd)};
  }
  return std::nullopt;
}

}  // namespace convert
