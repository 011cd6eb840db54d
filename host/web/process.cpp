// The run on the page: its start, its pause and its end. The command text is the page's
// field, and the page is the console for both streams: there is nothing to redirect. A page
// has no break keys and no requests to end: closing the tab ends the module with it, and the
// list's stream, never closed, leaves the old list as it was.
#include <cstdint>

#include "host/seam/host.hpp"
#include "host/web/io.hpp"
#include "host/web/keyboard.hpp"
#include "host/web/screen.hpp"
#include "host/web/system.hpp"

namespace {

// One byte more than the longest command text, so that a longer text is seen as too long.
char tail_bytes[host::kMaxCommandText + 1];

// The Asyncify pass's save area: where the module's stack of calls is kept while a call
// waits for the page. Its first two words are the next free byte and the end.
struct AsyncData {
  std::uint32_t at;
  std::uint32_t end;
  unsigned char stack[16384];
};
alignas(8) AsyncData async_data;

class WebProcess final : public host::Process {
 public:
  std::optional<core::FailureKind> pause(int ms) override {
    web_pause(ms);
    return std::nullopt;
  }
  void hold_requests(bool) override {}
  int pending_request() override { return 0; }
  [[noreturn]] void end(int request) override {
    web_end(request);
    __builtin_trap();  // the page unwinds the module in end; never reached
  }
};

}  // namespace

// The save area's address, for the page's script, made ready for an unwinding.
extern "C" __attribute__((export_name("tiersync_async_data"))) AsyncData* tiersync_async_data() {
  async_data.at = reinterpret_cast<std::uintptr_t>(async_data.stack);
  async_data.end = reinterpret_cast<std::uintptr_t>(async_data.stack + sizeof async_data.stack);
  return &async_data;
}

host::Host host::start(int, char**) {
  static WebProcess process;
  const int size = web_tail(tail_bytes, sizeof tail_bytes);
  Streams streams{0, 1, true, true};
  return Host{web::system(), web::screen(), web::keyboard(),
              process,       streams,       {tail_bytes, static_cast<std::size_t>(size)}};
}
