// List writer.
#include "convert/list_writer.hpp"

#include <cstring>

#include "host/failure.hpp"

namespace convert {
namespace {

// Closes the handle, and signals the failure that made the file be given up.
[[noreturn]] void give_up(host::System& sys, host::Handle h, host::FailureKind kind,
                          host::Site site) {
  (void)sys.close(h);  // the failure that gave the file up is the one to report
  host::signal_failure(kind, site);
}

}  // namespace

void ListWriter::open(const char* path) {
  const host::Opened opened = sys_.open_list(path);
  if (opened.failure) host::signal_failure(*opened.failure, host::Site::kOpenList);
  handle_ = opened.handle;
  cut_pending_ = true;
  used_ = 0;
}

void ListWriter::cut(host::Handle h) {
  if (!cut_pending_) return;
  cut_pending_ = false;
  if (const auto failure = sys_.cut(h)) host::signal_failure(*failure, host::Site::kCutList);
}

// Writes the buffer as one block. The buffer counts as empty from the moment the write
// begins, so its bytes are never written twice. A block that a full disk takes only in part
// closes the file at once, and nothing more is written to it.
void ListWriter::write_out(host::Handle h) {
  const std::size_t n = used_;
  used_ = 0;
  if (n == 0) return;
  const host::Moved wrote = sys_.write(h, buffer_, n);
  if (!wrote.failure) return;
  if (*wrote.failure == host::FailureKind::kDiskFull && handle_ == h) {
    handle_ = host::kNoHandle;
    give_up(sys_, h, *wrote.failure, host::Site::kWriteList);
  }
  host::signal_failure(*wrote.failure, host::Site::kWriteList);
}

// The part of put that fills the buffer, writes it out, and goes on.
void ListWriter::put_across(const char* bytes, std::size_t n) {
  while (n > 0) {
    if (used_ == kBlockSize) {
      cut(handle_);
      write_out(handle_);
    }
    const std::size_t room = kBlockSize - used_;
    const std::size_t take = n < room ? n : room;
    std::memcpy(buffer_ + used_, bytes, take);
    used_ += take;
    bytes += take;
    n -= take;
  }
}

void ListWriter::close() {
  if (handle_ == host::kNoHandle) return;
  const host::Handle h = handle_;
  handle_ = host::kNoHandle;
  try {
    cut(h);
    write_out(h);
  } catch (const host::Failure& failure) {
    give_up(sys_, h, failure.kind(), failure.site());
  }
  if (const auto failure = sys_.close(h)) host::signal_failure(*failure, host::Site::kCloseList);
}

}  // namespace convert
