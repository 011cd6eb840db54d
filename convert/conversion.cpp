// Conversion step.
#include "convert/conversion.hpp"

#include "convert/path_resolver.hpp"
#include "convert/record_loop.hpp"

namespace convert {

// The host knows whether the list would be the open PWRD file, whatever the spelling of the
// name, links included. Nothing is opened, created or changed before it.
void Conversion::guard_same_file() {
  if (sys_.is_same_file(pwrd_.handle(), kListName.data())) {
    core::signal_failure(core::FailureKind::kSameFile, core::Site::kSameFileGuard);
  }
}

void Conversion::run(std::string_view typed, bool too_long, bool batch_limits) {
  resolve_path(sys_, typed, too_long, pwrd_path_);
  pwrd_.open(pwrd_path_.c_str());
  guard_same_file();
  list_.open(kListName.data());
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
