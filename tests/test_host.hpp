// Test stand-ins for the host's screen, keyboard and process, and for the run's trap. A
// signalled failure, or an end of the process, becomes an exception of the test's own, so a
// test can observe it; the core itself has no throw and no catch, and these exceptions only
// pass through its frames.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/failure.hpp"
#include "host/seam/host.hpp"
#include "signalled.hpp"

namespace testing_support {

// The process ended: request 0 is the exit with status 0.
struct Ended {
  int request;
};

class TestProcess final : public host::Process {
 public:
  int pauses = 0;
  int request = 0;  // the request to end that has arrived
  bool held = false;
  bool ended = false;
  std::optional<core::FailureKind> pause(int) override {
    ++pauses;
    return std::nullopt;
  }
  void hold_requests(bool hold) override { held = hold; }
  int pending_request() override { return request; }
  [[noreturn]] void end(int r) override {
    ended = true;
    throw Ended{r};
  }
};

// Runs fn, which must end the process, and gives the request it ended with.
template <typename Fn>
int end_of(Fn&& fn) {
  try {
    fn();
  } catch (const Ended& e) {
    return e.request;
  }
  ADD_FAILURE() << "the run did not end";
  return -1;
}

// A text screen of cells in memory, with the cursor the console places.
class MemoryScreen final : public host::Screen {
 public:
  struct Cell {
    char c = '?';  // never drawn
    std::uint8_t attribute = 0;
  };
  MemoryScreen(int rows, int cols)
      : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {}

  std::optional<core::FailureKind> flush_failure;  // the next flush gives it, once
  bool lost = false;                               // cells_lost gives it, once
  int clears = 0;
  int hand_backs = 0;
  int row = 0;
  int col = 0;

  host::ScreenSize size() const override { return {rows_, cols_}; }
  bool cells_lost() override {
    const bool was = lost;
    lost = false;
    return was;
  }
  void clear(std::uint8_t attribute) override {
    ++clears;
    for (Cell& c : cells_) c = Cell{' ', attribute};
    row = 1;
    col = 1;
  }
  void write(int r, int c, std::string_view text, std::uint8_t attribute) override {
    EXPECT_LE(c - 1 + static_cast<int>(text.size()), cols_) << "a write past the row";
    for (char ch : text) at(r, c++) = Cell{ch, attribute};
  }
  void scroll(std::uint8_t attribute) override {
    for (int r = 1; r < rows_ - 1; ++r) {
      for (int c = 1; c <= cols_; ++c) at(r, c) = at(r + 1, c);
    }
    for (int c = 1; c <= cols_; ++c) at(rows_ - 1, c) = Cell{' ', attribute};
  }
  void place_cursor(int r, int c) override {
    row = r;
    col = c;
  }
  std::optional<core::FailureKind> flush() override {
    const std::optional<core::FailureKind> f = flush_failure;
    flush_failure.reset();
    return f;
  }
  void hand_back() override { ++hand_backs; }

  Cell& at(int r, int c) { return cells_[static_cast<std::size_t>((r - 1) * cols_ + (c - 1))]; }
  // Row r's characters, with the blanks at its end dropped.
  std::string text(int r) {
    std::string out;
    for (int c = 1; c <= cols_; ++c) out += at(r, c).c;
    return out.substr(0, out.find_last_not_of(' ') + 1);
  }

 private:
  int rows_;
  int cols_;
  std::vector<Cell> cells_;
};

// Keys as a test types them; the end of the text is the end of input.
class ScriptedKeyboard final : public host::Keyboard {
 public:
  explicit ScriptedKeyboard(std::string keys = "") : keys_(std::move(keys)) {}
  int discards = 0;
  host::KeyRead read_key() override {
    if (next_ >= keys_.size()) return {};
    return {static_cast<std::uint8_t>(keys_[next_++]), std::nullopt};
  }
  void discard_waiting() override { ++discards; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

}  // namespace testing_support
