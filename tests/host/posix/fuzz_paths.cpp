// Fuzzes the command text and the path checks. Input: the command tail.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/command_text.hpp"
#include "convert/path_resolver.hpp"
#include "core/failure.hpp"
#include "host/posix/names.hpp"
#include "host/posix/system.hpp"
#include "signalled.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Resolution looks at directories; give it an empty one of its own.
  char dir[] = "/tmp/tiersync-fuzz-paths-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string tail(reinterpret_cast<const char*>(data), size);
  app::TypedCommandText t;
  app::derive_typed_command_text(tail, t);
  const std::string_view typed = t.typed();
  if (typed.size() > tail.size()) std::abort();
  if (!typed.empty() && typed.front() == ' ') std::abort();
  for (char c : typed) {
    if (c == '\r' || c == '\0') std::abort();
  }
  host::System& sys = host::posix::system();
  const bool bad = host::is_bad_posix_name(typed);
  const bool too_long = t.too_long || typed.size() > host::kMaxPath;
  host::Path path;
  const std::optional<core::Failure> f =
      testing_support::failure_of([&] { convert::resolve_path(sys, typed, t.too_long, path); });
  if (!f) {
    if (bad || too_long || path.size == 0) std::abort();
    // A resolved path never keeps a "." part, nor an empty one; ".." stays for the kernel.
    if (path.view().find("/./") != std::string_view::npos) std::abort();
    if (path.view().find("//") != std::string_view::npos) std::abort();
    if (path.bytes[path.size] != '\0') std::abort();
  } else {
    if (f->site != core::Site::kOpenPwrd) std::abort();
    // A bad name is refused as such; only a text too long for the host fails otherwise.
    if (!bad && !too_long && f->kind != core::FailureKind::kFileNotFound) std::abort();
    if (bad && !t.too_long && f->kind != core::FailureKind::kBadFileName) std::abort();
    if (!bad && !too_long) std::abort();
  }
  return 0;
}
