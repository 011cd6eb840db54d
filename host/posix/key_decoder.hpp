// Turns the bytes that a terminal sends into keystrokes. Pure: bytes and quiet time in,
// keystrokes out, no I/O, so tables of byte strings can test it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace host {

// One keystroke. Keys that produce no character (function, cursor and editing keys,
// Alt with any key, an escape sequence of any kind) give the byte 0x00.
struct Key {
  std::uint8_t byte;
  friend bool operator==(Key, Key) = default;
};

// At most two keystrokes complete on one input: an unfinished key cut short by the byte
// that follows it, and that byte as a key of its own (or a string sequence cut short by an
// ESC, and the ESC with that byte as an Alt key).
struct Keys {
  std::array<Key, 2> key{};
  std::size_t count = 0;
  void push(Key k) { key[count++] = k; }
};

class KeyDecoder {
 public:
  // Quiet time after which a lone ESC counts as the Esc key.
  static constexpr int kEscQuietMs = 50;
  // The most bytes a string sequence (OSC, DCS, APC, PM, SOS) holds between its introducer
  // and its terminator: more than any reply a terminal sends (a title, a setting, a clipboard
  // of ordinary size). The byte past it ends the string as broken, so a lost terminator in an
  // unbroken stream cannot keep the keyboard from its keys.
  static constexpr int kMaxStringBytes = 65536;

  Keys feed(std::uint8_t byte);
  // Reports that elapsed_ms of quiet passed since the last byte.
  Keys quiet(int elapsed_ms);
  // True while a key has begun and not yet completed.
  bool pending() const { return state_ != State::kGround; }

 private:
  enum class State : std::uint8_t {
    kGround,
    kEsc,        // ESC seen
    kEscEsc,     // ESC ESC seen: Alt with Esc, or Alt with a sequence
    kCsi,        // ESC [ seen, inside parameters and intermediates
    kCsiFirst,   // ESC [ seen, nothing after it yet
    kLinuxFn,    // ESC [ [ seen: the Linux console's F1 to F5
    kSs3,        // ESC O seen
    kUtf8,       // inside a multi-byte UTF-8 character
    kMouse,      // ESC [ M seen: the three bytes of a classic mouse report follow
    kString,     // inside a string sequence
    kStringEsc,  // ESC seen inside a string sequence: its terminator, or a new sequence
  };

  Keys ground(std::uint8_t byte);
  Keys after_esc(std::uint8_t byte);
  Keys in_string(std::uint8_t byte);
  Keys end_key(std::uint8_t byte, bool replay);
  void start_utf8(std::uint8_t lead, bool alt);
  void start_string(bool bel_ends);

  State state_ = State::kGround;
  int left_ = 0;  // bytes still to come of a UTF-8 character or a mouse report
  bool utf8_alt_ = false;
  bool bel_ends_string_ = false;  // an OSC, which BEL ends as well as ST
  int string_bytes_ = 0;
  int quiet_ms_ = 0;
};

}  // namespace host
