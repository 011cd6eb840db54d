// Conversion step.
#include "convert/conversion.hpp"

#include "convert/record_loop.hpp"
#include "convert/trap.hpp"

namespace convert {

// The host knows whether the list would be the open PWRD file, whatever the spelling of the
// name, links included. Nothing is opened, created or changed before it.
void Conversion::guard_same_file() {
  resolve_list_path(sys_, list_path_);
  if (sys_.is_same_file(pwrd_.handle(), list_path_.c_str())) {
    signal_failure(host::FailureKind::kSameFile, host::Site::kSameFileGuard);
  }
}

void Conversion::run(std::string_view typed, bool too_long, bool batch_limits) {
  resolve_path(sys_, typed, too_long, pwrd_path_);
  pwrd_.open(pwrd_path_.c_str());
  guard_same_file();
  list_.open(list_path_.c_str());
  convert_records(reader_, list_, batch_limits);
  if (const std::optional<host::Failure> failure = close_all()) {
    signal_failure(failure->kind, failure->site);
  }
}

std::optional<host::Failure> Conversion::close_all() {
  const std::optional<host::Failure> list = list_.close();
  const std::optional<host::Failure> pwrd = pwrd_.close();
  return list ? list : pwrd;
}

}  // namespace convert
