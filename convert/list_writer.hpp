// The list writer: LEVELLIM.LST, written through a 512-byte buffer in whole blocks while the
// conversion runs, the rest at the close. An old file is cut only when the first block or
// the close is due, so it keeps its contents until then; when the cut fails, nothing is
// written over them.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "convert/read_slack.hpp"
#include "core/failure.hpp"
#include "host/seam/system.hpp"

namespace convert {

class ListWriter {
 public:
  static constexpr std::size_t kBlockSize = 512;

  explicit ListWriter(host::System& sys) : sys_(sys) {}
  ListWriter(const ListWriter&) = delete;
  ListWriter& operator=(const ListWriter&) = delete;

  // Opens the list for writing, creating it if needed, and notes a pending cut.
  // name: the list's name in the current directory. source: the open file that the list must
  // not be (PWRD), or kNoHandle. A list that turns out to be source is closed again unchanged,
  // and the run fails as the same file.
  void open(const char* name, host::Handle source = host::kNoHandle);

  // Stores the line, given in parts, and CR LF. A full buffer is written out as one block
  // first.
  void write_line(std::initializer_list<std::string_view> parts) {
    const std::size_t size = line_size(parts);
    if (size > kBlockSize - used_) {
      for (std::string_view part : parts) put(part);
      put(kLineEnd);
      // A request to end that cut a block write short is acted on once the line is whole.
      if (end_requested_) end_on_request();
      return;
    }
    char* out = buffer_ + used_;
    for (std::string_view part : parts) {
      copy_bytes(out, part.data(), part.size());
      out += part.size();
    }
    end_line(out, size);
  }
  void write_line(std::string_view line) { write_line({line}); }

  // The same, for parts that keep the read-slack promise. When every part is short and the
  // buffer has room for the longest such line, each part is copied as kReadSlack whole bytes,
  // and what lies past its end is overwritten by what follows, so no step depends on a part's
  // length. The parts are given one by one, so that the copies are laid out in a row; and the
  // whole is inlined always, as it runs for every record: on DOS (DOSBox, simple core, the 2 MB
  // PWRD of bench/dos.sh, profile samples of the whole run) 2,595 against 2,691 as a call.
  template <typename... Parts>
  [[gnu::always_inline]] void write_line(WithReadSlack, Parts... parts) {
    constexpr std::size_t kLongest = sizeof...(Parts) * kReadSlack + kLineEnd.size();
    static_assert(kLongest <= kBlockSize);
    if (used_ <= kBlockSize - kLongest && ((parts.size() <= kReadSlack) && ...)) {
      char* out = buffer_ + used_;
      ((std::memcpy(out, parts.data(), kReadSlack), out += parts.size()), ...);
      std::memcpy(out, kLineEnd.data(), kLineEnd.size());
      used_ = static_cast<std::size_t>(out - buffer_) + kLineEnd.size();
      return;
    }
    write_line({std::string_view(parts)...});
  }

  // Makes a pending cut, writes what the buffer holds and closes the file, and gives the
  // first failure of these. The file is given up before any of this, so a failure here never
  // leaves it open.
  std::optional<core::Failure> close();

 private:
  static constexpr std::string_view kLineEnd{"\r\n"};
  static std::size_t line_size(std::initializer_list<std::string_view> parts) {
    std::size_t size = kLineEnd.size();
    for (std::string_view part : parts) size += part.size();
    return size;
  }
  // Stores the line end at out, where a line of size bytes, line end included, ends.
  void end_line(char* out, std::size_t size) {
    std::memcpy(out, kLineEnd.data(), kLineEnd.size());
    used_ += size;
  }
  void put(std::string_view bytes) {
    if (bytes.size() <= kBlockSize - used_) {
      copy_bytes(buffer_ + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      put_across(bytes.data(), bytes.size());
    }
  }
  // Copies n bytes; the few bytes of a level or a limit without a library call.
  static void copy_bytes(char* to, const char* from, std::size_t n) {
    if (n > 16) {
      std::memcpy(to, from, n);
    } else if (n >= 8) {  // two overlapping words
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {  // first, middle and last byte cover 1 to 3 bytes
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }
  void put_across(const char* bytes, std::size_t n);
  [[noreturn]] static void end_on_request();
  std::optional<core::Failure> write_out(host::Handle h);
  std::size_t block_size() const;
  void keep_from(std::size_t k);
  std::optional<core::Failure> cut(host::Handle h);

  host::System& sys_;
  host::Handle handle_ = host::kNoHandle;
  bool cut_pending_ = false;
  bool end_requested_ = false;
  // What the open list is: a pipe's block writes end at a line's end; only a file is cut.
  host::FileType type_ = host::FileType::kFile;
  // The short-line path needs no room past the block: it copies whole kReadSlack bytes only
  // when the longest such line fits.
  char buffer_[kBlockSize] = {};
  std::size_t used_ = 0;
};

}  // namespace convert
