// List writer.
#include "convert/list_writer.hpp"

#include <cstring>

#include "convert/trap.hpp"
#include "host/core_entry.hpp"

namespace convert {

void ListWriter::open(const char* path) {
  const host::Opened opened = sys_.open_list(path);
  if (opened.ended) host::end_on_request();
  if (opened.failure)
    signal_failure(*opened.failure, host::site_of(opened.address, host::Site::kOpenList));
  handle_ = opened.handle;
  cut_pending_ = true;
  used_ = 0;
}

std::optional<host::Failure> ListWriter::cut(host::Handle h) {
  if (!cut_pending_) return std::nullopt;
  cut_pending_ = false;
  if (const auto failure = sys_.cut(h)) {
    return host::Failure{*failure, host::site_of(sys_.failure_address(), host::Site::kCutList)};
  }
  return std::nullopt;
}

// Writes the buffer as one block. The buffer counts as empty from the moment the write
// begins, so its bytes are never written twice. A block that a full disk takes only in part
// closes the file at once, and nothing more is written to it. A request to end that cuts the
// write short leaves the bytes not yet written in the buffer, and is acted on once the line
// being stored is whole, so the ending's closing writes every line composed before it.
std::optional<host::Failure> ListWriter::write_out(host::Handle h) {
  const std::size_t n = used_;
  used_ = 0;
  if (n == 0) return std::nullopt;
  const host::Moved wrote = sys_.write(h, buffer_, n);
  if (wrote.ended && !wrote.failure) {
    used_ = n - wrote.bytes;
    std::memmove(buffer_, buffer_ + wrote.bytes, used_);
    // A second request that again lets nothing through is acted on at once: the ending's
    // closing writes what the buffer holds.
    if (end_requested_ && wrote.bytes == 0) host::end_on_request();
    end_requested_ = true;
    return std::nullopt;
  }
  if (!wrote.failure) return std::nullopt;
  if (*wrote.failure == host::FailureKind::kDiskFull && handle_ == h) {
    handle_ = host::kNoHandle;
    (void)sys_.close(h);  // the failure that gave the file up is the one to report
  }
  return host::Failure{*wrote.failure, host::site_of(wrote.address, host::Site::kWriteList)};
}

// The part of put that fills the buffer, writes it out, and goes on.
void ListWriter::put_across(const char* bytes, std::size_t n) {
  while (n > 0) {
    if (used_ == kBlockSize) {
      std::optional<host::Failure> failure = cut(handle_);
      if (!failure) failure = write_out(handle_);
      if (failure) signal_failure(failure->kind, failure->site);
    }
    const std::size_t room = kBlockSize - used_;
    const std::size_t take = n < room ? n : room;
    std::memcpy(buffer_ + used_, bytes, take);
    used_ += take;
    bytes += take;
    n -= take;
  }
}

std::optional<host::Failure> ListWriter::close() {
  if (handle_ == host::kNoHandle) return std::nullopt;
  const host::Handle h = handle_;
  handle_ = host::kNoHandle;
  std::optional<host::Failure> failure = cut(h);
  if (!failure) failure = write_out(h);
  const std::optional<host::FailureKind> closed = sys_.close(h);
  if (failure) return failure;
  if (closed) {
    return host::Failure{*closed, host::site_of(sys_.failure_address(), host::Site::kCloseList)};
  }
  return std::nullopt;
}

}  // namespace convert
