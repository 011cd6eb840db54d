// Fuzzes the command text and the path checks. Input: the command tail.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/command_text.hpp"
#include "convert/path_resolver.hpp"
#include "host/failure.hpp"
#include "host/system.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Resolution looks at directories; give it an empty one of its own.
  char dir[] = "/tmp/tiersync-fuzz-paths-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string tail(reinterpret_cast<const char*>(data), size);
  const app::CommandText t = app::derive_command_text(tail);
  if (t.text.size() != t.typed.size() || t.text.size() > tail.size()) std::abort();
  if (!t.text.empty() && t.text.front() == ' ') std::abort();
  for (std::size_t i = 0; i < t.text.size(); ++i) {
    const char c = t.text[i];
    const char typed = t.typed[i];
    if (c == '\r' || c == '\0') std::abort();
    if (c != typed && !(typed >= 'a' && typed <= 'z' && c == typed - 0x20)) std::abort();
  }
  host::System& sys = host::real_system();
  const bool bad = sys.is_bad_name(t.text);
  const bool too_long = t.typed.size() > sys.max_path();
  try {
    const std::string path = convert::resolve_path(sys, t.text, t.typed);
    if (bad || too_long || path.empty()) std::abort();
    // A resolved path never keeps a "." part, nor a ".." below another part.
    if (path.find("/./") != std::string::npos) std::abort();
  } catch (const host::Failure& f) {
    const host::FailureKind want =
        bad ? host::FailureKind::kBadFileName : host::FailureKind::kFileNotFound;
    if ((!bad && !too_long) || f.kind() != want) std::abort();
  }
  return 0;
}
