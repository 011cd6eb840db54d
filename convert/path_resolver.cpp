// Path resolution.
#include "convert/path_resolver.hpp"

namespace convert {

void resolve_path(host::System& sys, std::string_view typed, bool too_long, host::Path& out) {
  using core::Site;
  if (too_long) core::signal_failure(core::FailureKind::kFileNotFound, Site::kOpenPwrd);
  const host::Result resolved = sys.resolve(typed, out);
  if (resolved.failure) {
    core::signal_failure(*resolved.failure, core::site_of(resolved.address, Site::kOpenPwrd));
  }
}

}  // namespace convert
