// List writer.
#include "convert/list_writer.hpp"

#include <cstring>

#include "convert/file_rules.hpp"

namespace convert {

using core::Failure;
using core::FailureKind;
using core::Site;
using core::site_of;

void ListWriter::open(const char* name, host::Handle source) {
  const host::Result opened = sys_.open_list(name);
  if (opened.failure) {
    core::signal_failure(*opened.failure, site_of(opened.address, Site::kOpenList));
  }
  if (source != host::kNoHandle && sys_.is_same_open_file(source, opened.handle)) {
    (void)sys_.close(opened.handle);  // the same file is the failure to report
    core::signal_failure(FailureKind::kSameFile, Site::kSameFileGuard);
  }
  handle_ = opened.handle;
  type_ = sys_.type_of(handle_);
  cut_pending_ = true;
  used_ = 0;
}

void ListWriter::end_on_request() {
  core::signal_failure(FailureKind::kEndRequested, Site::kWriteList);
}

// A cut that fails gives up what the buffer holds: written now or by the ending's closing, it
// would lie over the old list's first bytes and leave its tail behind, a list that is neither
// the old one nor the new one.
std::optional<Failure> ListWriter::cut(host::Handle h) {
  if (!cut_pending_) return std::nullopt;
  cut_pending_ = false;
  if (!has_length(type_)) return std::nullopt;
  const host::Result cut = sys_.cut(h);
  if (cut.failure) {
    used_ = 0;
    return Failure{kind_on(type_, *cut.failure), site_of(cut.address, Site::kCutList)};
  }
  return std::nullopt;
}

// How much of the buffer a block write takes: all of it, but for a pipe only its whole
// lines, the unfinished one kept for the next block, so that a reader stopped at any point
// holds whole lines. A line longer than the buffer goes in pieces all the same.
std::size_t ListWriter::block_size() const {
  if (type_ != host::FileType::kPipe) return used_;
  std::size_t n = used_;
  while (n > 0 && buffer_[n - 1] != '\n') --n;
  return n > 0 ? n : used_;
}

// Keeps the bytes from k on at the buffer's start.
void ListWriter::keep_from(std::size_t k) {
  used_ -= k;
  std::memmove(buffer_, buffer_ + k, used_);
}

// Writes a block of the buffer. A failed write empties the buffer, so its bytes are never
// written twice, and a block that a full disk takes only in part closes the file at once:
// nothing more is written to it. A request to end that cuts the write short leaves the bytes
// not yet written in the buffer; the run ends once the line being stored is whole, so the
// ending's closing writes every line composed before it.
std::optional<Failure> ListWriter::write_out(host::Handle h) {
  const std::size_t n = block_size();
  if (n == 0) return std::nullopt;
  const host::Result wrote = write_whole(sys_, h, buffer_, n);
  if (wrote.failure == FailureKind::kEndRequested) {
    keep_from(wrote.count);
    end_requested_ = true;
    return std::nullopt;
  }
  if (!wrote.failure) {
    keep_from(n);
    return std::nullopt;
  }
  used_ = 0;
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
      const bool requested_before = end_requested_;
      std::optional<Failure> failure = cut(handle_);
      if (!failure) failure = write_out(handle_);
      if (failure) core::signal_failure(failure->kind, failure->site);
      // A second request that again lets nothing through is acted on at once, and what the
      // buffer holds is given up: its reader takes nothing. What the reader took so far ends
      // in whole lines on a pipe.
      if (requested_before && used_ == kBlockSize) {
        used_ = 0;
        end_on_request();
      }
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
