// Conversion step.
#include "convert/conversion.hpp"

#include <exception>

#include "convert/path_resolver.hpp"
#include "convert/record_loop.hpp"
#include "host/failure.hpp"

namespace convert {

// The host knows a file by its identity, which catches every spelling of the name, symbolic
// and hard links included. Nothing is opened, created or changed before it.
void Conversion::guard_same_file() {
  const std::optional<host::FileId> list = sys_.identity_of(kListName);
  if (list && *list == pwrd_.identity()) {
    host::signal_failure(host::FailureKind::kSameFile, host::Site::kSameFileGuard);
  }
}

void Conversion::run(std::string_view text, std::string_view typed, bool batch_limits) {
  pwrd_.open(resolve_path(sys_, text, typed));
  guard_same_file();
  list_.open(kListName);
  FieldReader reader(pwrd_);
  convert_records(reader, list_, batch_limits);
  close_all();
}

void Conversion::close_all() {
  std::exception_ptr first;
  try {
    list_.close();
  } catch (const host::Failure&) {
    first = std::current_exception();
  }
  try {
    pwrd_.close();
  } catch (const host::Failure&) {
    if (!first) first = std::current_exception();
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace convert
