// The screen on DOS: the BIOS video services (INT 10h) on the active page of the text mode
// that the tool finds, at its size: 40, 80 or 132 columns, the console wrapping its lines at
// that width. A graphics mode is switched to a text mode at the first screen
// operation; the cursor is hidden from then on and shown again in its old shape at the
// hand-back, where the output left it.
#include "host/dos/screen.hpp"

#include <stdint.h>

#include "host/dos/bios_video.hpp"
#include "host/dos/far_memory.hpp"
#include "host/seam/screen.hpp"

namespace host {
namespace {

constexpr uint8_t kColourText = 0x03;  // 80 x 25 colour text
constexpr uint8_t kMonoGraphics = 0x0F;
constexpr uint16_t kEquipment = 0x10;  // BIOS data area: bits 4-5 = 11b, a monochrome display
constexpr uint16_t kMonochromeDisplay = 0x30;

// The text mode that stands in for a graphics mode: monochrome on a monochrome display.
uint8_t text_mode_for_graphics(uint8_t mode) {
  const uint16_t equipment = dos::peek16(dos::kBiosData, kEquipment);
  if ((mode & ~bios::kKeepMemory) == kMonoGraphics ||
      (equipment & kMonochromeDisplay) == kMonochromeDisplay) {
    return bios::kMonoText;
  }
  return kColourText;
}

uint8_t cell(int n) {
  return static_cast<uint8_t>(n - 1);  // the BIOS counts from 0
}

class BiosScreen final : public Screen {
 public:
  void start() {
    const bios::VideoMode mode = bios::video_mode();
    page_ = mode.page;
    shape_ = bios::cursor(page_);
    if (bios::is_text_mode(mode.mode)) {
      size_ = usable_size({bios::text_rows(), mode.columns});
    } else {
      graphics_ = true;
      text_mode_ = text_mode_for_graphics(mode.mode);
      size_ = kDefaultScreenSize;  // what the text mode gives once set
    }
  }

  ScreenSize size() const override { return size_; }

  void clear(uint8_t attribute) override {
    claim();
    bios::scroll_up(0, attribute, 0, 0, cell(size_.rows), cell(size_.cols));
    place_cursor(1, 1);
  }

  void write(int row, int col, std::string_view text, uint8_t attribute) override {
    claim();
    for (char c : text) {
      bios::write_cells(page_, cell(row), cell(col++), static_cast<uint8_t>(c), attribute, 1);
    }
  }

  void scroll(uint8_t attribute) override {
    claim();
    bios::scroll_up(1, attribute, 0, 0, cell(size_.rows - 1), cell(size_.cols));
  }

  // A full row (col = cols + 1) keeps the cursor on its last column.
  void place_cursor(int row, int col) override {
    claim();
    bios::set_cursor_position(page_, cell(row), cell(col > size_.cols ? size_.cols : col));
  }

  // Nothing ever takes the BIOS screen's cells from the tool.
  bool cells_lost() override { return false; }
  std::optional<FailureKind> flush() override { return std::nullopt; }

  // The cursor stays where the output left it: the tool's own cells or DOS's writes to the
  // console moved it there.
  void hand_back() override {
    given_back_ = true;
    if (!claimed_) return;
    claimed_ = false;
    bios::set_cursor_shape(shape_.start, shape_.end);
  }

 private:
  // The first screen operation: a graphics mode gives way to text, and the cursor hides.
  void claim() {
    if (claimed_ || given_back_) return;
    if (graphics_) {
      bios::set_video_mode(text_mode_);
      page_ = 0;
    }
    bios::set_cursor_shape(bios::kCursorHidden, 0);
    claimed_ = true;
  }

  ScreenSize size_ = kDefaultScreenSize;
  uint8_t page_ = 0;
  bool graphics_ = false;  // the mode found was a graphics mode; text_mode_ replaces it
  uint8_t text_mode_ = kColourText;
  bios::Cursor shape_{};
  bool claimed_ = false;
  bool given_back_ = false;
};

constinit BiosScreen g_screen;

}  // namespace

}  // namespace host

host::Screen& dos::start_screen() {
  host::g_screen.start();
  return host::g_screen;
}

void dos::hand_back_screen() {
  host::g_screen.hand_back();
}
