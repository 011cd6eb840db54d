// The screen on the page: a grid of 80 x 25 cells that the page's script draws, each a byte
// and a PC attribute, as the BIOS video services keep them. The cursor is never drawn while
// the tool runs; the hand-back shows it where output stopped.
#include "host/web/screen.hpp"

#include "host/web/io.hpp"

namespace web {
namespace {

class WebScreen final : public host::Screen {
 public:
  host::ScreenSize size() const override { return host::kDefaultScreenSize; }
  bool cells_lost() override { return false; }
  void clear(std::uint8_t attribute) override { web_screen_clear(attribute); }
  void write(int row, int col, std::string_view text, std::uint8_t attribute) override {
    web_screen_write(row, col, text.data(), static_cast<int>(text.size()), attribute);
  }
  void scroll(std::uint8_t attribute) override { web_screen_scroll(attribute); }
  void place_cursor(int row, int col) override { web_screen_cursor(row, col); }
  // The cells are drawn when the page next gets the chance; nothing is refused.
  std::optional<core::FailureKind> flush() override {
    web_screen_flush();
    return std::nullopt;
  }
  void hand_back() override { web_screen_hand_back(); }
};

}  // namespace

host::Screen& screen() {
  static WebScreen screen;
  return screen;
}

}  // namespace web
