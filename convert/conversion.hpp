// The conversion step: opens PWRD, then LEVELLIM.LST, converts every record and closes both.
// The files stay reachable through close_all, so the ending can close them after a failure.
#pragma once

#include <string_view>

#include "convert/list_writer.hpp"
#include "convert/pwrd_file.hpp"
#include "host/system.hpp"

namespace convert {

class Conversion {
 public:
  explicit Conversion(host::System& sys) : pwrd_(sys), list_(sys), sys_(sys) {}

  // text: the command text; typed: its bytes as the operator spelled them.
  void run(std::string_view text, std::string_view typed, bool batch_limits);

  // Closes whatever is still open: LEVELLIM.LST first (pending cut, buffered bytes, close),
  // then PWRD, which is closed even when the list's closing fails. A failure is signalled
  // after both are closed.
  void close_all();

 private:
  void guard_same_file();

  PwrdFile pwrd_;
  ListWriter list_;
  host::System& sys_;
};

}  // namespace convert
