// The conversion step: opens PWRD, then LEVELLIM.LST, converts every record and closes both.
// The files stay reachable through close_all, so the ending can close them after a failure.
#pragma once

#include <optional>
#include <string_view>

#include "convert/field_reader.hpp"
#include "convert/list_writer.hpp"
#include "convert/pwrd_file.hpp"
#include "core/failure.hpp"
#include "host/seam/path.hpp"
#include "host/seam/system.hpp"

namespace convert {

class Conversion {
 public:
  explicit Conversion(host::System& sys) : pwrd_(sys), list_(sys), reader_(pwrd_), sys_(sys) {}

  // typed: the command text as the operator spelled it; too_long: it was longer than the
  // host's limit.
  void run(std::string_view typed, bool too_long, bool batch_limits);

  // Closes whatever is still open: LEVELLIM.LST first (pending cut, buffered bytes, close),
  // then PWRD, which is closed even when the list's closing fails. Gives the first failure.
  std::optional<core::Failure> close_all();

 private:
  void guard_same_file();

  PwrdFile pwrd_;
  ListWriter list_;
  FieldReader reader_;
  host::System& sys_;
  host::Path pwrd_path_;
};

}  // namespace convert
