// List writer.
#include "convert/list_writer.hpp"

#include <cstring>

#include "convert/file_rules.hpp"

namespace convert {

using core::Failure;
using core::FailureKind;
using core::Site;
using core::site_of;

void ListWriter::open(const char* name) {
  const host::Result opened = sys_.open_list(name);
  if (opened.failure) {
    core::signal_failure(*opened.failure, site_of(opened.address, Site::kOpenList));
  }
  handle_ = opened.handle;
  cut_pending_ = true;
  used_ = 0;
}

void ListWriter::end_on_request() {
  core::signal_failure(FailureKind::kEndRequested, Site::kWriteList);
}

std::optional<Failure> ListWriter::cut(host::Handle h) {
  if (!cut_pending_) return std::nullopt;
  cut_pending_ = false;
  const host::FileType type = sys_.type_of(h);
  if (!has_length(type)) return std::nullopt;
  const host::Result cut = sys_.cut(h);
  if (cut.failure)
    return Failure{kind_on(type, *cut.failure), site_of(cut.address, Site::kCutList)};
  return std::nullopt;
}

// Writes the buffer as one block. The buffer counts as empty from the moment the write
// begins, so its bytes are never written twice. A block that a full disk takes only in part
// closes the file at once, and nothing more is written to it. A request to end that cuts the
// write short leaves the bytes not yet written in the buffer, and is acted on once the line
// being stored is whole, so the ending's closing writes every line composed before it.
std::optional<Failure> ListWriter::write_out(host::Handle h) {
  const std::size_t n = used_;
  used_ = 0;
  if (n == 0) return std::nullopt;
  const host::Result wrote = write_whole(sys_, h, buffer_, n);
  if (wrote.failure == FailureKind::kEndRequested) {
    used_ = n - wrote.count;
    std::memmove(buffer_, buffer_ + wrote.count, used_);
    // A second request that again lets nothing through is acted on at once: the ending's
    // closing writes what the buffer holds.
    if (end_requested_ && wrote.count == 0) end_on_request();
    end_requested_ = true;
    return std::nullopt;
  }
  if (!wrote.failure) return std::nullopt;
  if (*wrote.failure == FailureKind::kDiskFull && handle_ == h) {
    handle_ = host::kNoHandle;
    (void)sys_.close(h);  // the failure that gave the file up is the one to report
  }
  return Failure{*wrote.failure, site_of(wrote.address, Site::kWriteList)};
}

// The part of put that fills the buffer, writes it out, and goes on.
void ListWriter::put_across(const char* bytes, std::size_t n) {
  while (n > 0) {
    if (used_ == kBlockSize) {
      std::optional<Failure> failure = cut(handle_);
      if (!failure) failure = write_out(handle_);
      if (failure) core::signal_failure(failure->kind, failure->site);
    }
    const std::size_t room = kBlockSize - used_;
    const std::size_t part = n < room ? n : room;
    std::memcpy(buffer_ + used_, bytes, part);
    used_ += part;
    bytes += part;
    n -= part;
  }
}

std::optional<Failure> ListWriter::close() {
  if (handle_ == host::kNoHandle) return std::nullopt;
  const host::Handle h = handle_;
  handle_ = host::kNoHandle;
  std::optional<Failure> failure = cut(h);
  if (!failure) failure = write_out(h);
  const host::Result closed = close_file(sys_, h);
  if (failure) return failure;
  if (closed.failure) return Failure{*closed.failure, site_of(closed.address, Site::kCloseList)};
  return std::nullopt;
}

}  // namespace convert
