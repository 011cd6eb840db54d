// The run on the page: the pause and the end. A page has no break keys and no requests to
// end: closing the tab ends the module with it, and the list's stream, never closed, leaves
// the old list as it was.
#include "host/web/imports.hpp"
#include "host/web/system.hpp"

namespace web {
namespace {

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

host::Process& process() {
  static WebProcess process;
  return process;
}

}  // namespace web
