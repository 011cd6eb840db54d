// Conversion step.
#include "convert/conversion.hpp"

#include "convert/path_resolver.hpp"
#include "convert/record_loop.hpp"
#include "core/upper_case.hpp"

namespace convert {

// The list would be the open PWRD file when the host's name for PWRD is the list's own name in
// the current directory, in any letter case, whatever the file system's identities say; or
// when the host knows the two as one file, whatever the spelling of the name, links included.
// Nothing is opened, created or changed before it. The list writer asks the host again once
// the list is open, as its name may lead to PWRD by then.
void Conversion::guard_same_file() {
  if (core::same_upper_cased(pwrd_path_.view(), kListName) ||
      sys_.is_same_file(pwrd_.handle(), kListName.data())) {
    core::signal_failure(core::FailureKind::kSameFile, core::Site::kSameFileGuard);
  }
}

void Conversion::run(std::string_view typed, bool too_long, bool batch_limits) {
  resolve_path(sys_, typed, too_long, pwrd_path_);
  pwrd_.open(pwrd_path_.c_str());
  guard_same_file();
  list_.open(kListName.data(), pwrd_.handle());
  convert_records(reader_, list_, batch_limits);
  if (const std::optional<core::Failure> failure = close_all()) {
    core::signal_failure(failure->kind, failure->site);
  }
}

std::optional<core::Failure> Conversion::close_all() {
  const std::optional<core::Failure> list = list_.close();
  const std::optional<core::Failure> pwrd = pwrd_.close();
  return list ? list : pwrd;
}

}  // namespace convert
