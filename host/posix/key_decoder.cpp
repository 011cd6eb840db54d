// Key decoder: recognises CSI and SS3 sequences, the Linux console's ESC [ [ x keys, the
// classic mouse report, the string sequences of terminal replies, Alt with any key, UTF-8
// characters, and the Esc key after a quiet time. Only 7-bit introducers are taken: a byte of
// C1's range is a key byte on its own and, inside a string, part of it (it is as often a
// byte of a UTF-8 character), so the 8-bit ST (9Ch) does not end a string.
#include "host/posix/key_decoder.hpp"

namespace host {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBel = 0x07;
constexpr Key kNoChar{0x00};
// ESC [ M with no parameters: the classic (X10 and normal tracking) mouse report, whose three
// bytes (button, column, row, each plus 32) can be any byte, letters included.
constexpr std::uint8_t kMouseFinal = 'M';
constexpr int kMouseReportBytes = 3;
// ESC \ (ST) ends every string sequence.
constexpr std::uint8_t kStringTerminatorFinal = '\\';

// The string sequences: OSC (ESC ]), which BEL ends as well, and DCS, APC, PM and SOS
// (ESC P, _, ^, X), which only ST ends.
bool opens_osc(std::uint8_t b) {
  return b == ']';
}
bool opens_st_string(std::uint8_t b) {
  return b == 'P' || b == '_' || b == '^' || b == 'X';
}

bool is_csi_final(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}
bool is_csi_inner(std::uint8_t b) {
  return b >= 0x20 && b <= 0x3F;
}
bool is_printable(std::uint8_t b) {
  return b >= 0x20 && b < 0x7F;
}
bool is_utf8_continuation(std::uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// Number of continuation bytes that a UTF-8 lead byte announces, or 0 if it is none.
int utf8_continuations(std::uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return 1;
  if (b >= 0xE0 && b <= 0xEF) return 2;
  if (b >= 0xF0 && b <= 0xF4) return 3;
  return 0;
}

}  // namespace

void KeyDecoder::start_utf8(std::uint8_t lead, bool alt) {
  state_ = State::kUtf8;
  left_ = utf8_continuations(lead);
  utf8_alt_ = alt;
}

void KeyDecoder::start_string(bool bel_ends) {
  state_ = State::kString;
  bel_ends_string_ = bel_ends;
  string_bytes_ = 0;
}

Keys KeyDecoder::ground(std::uint8_t byte) {
  Keys out;
  if (byte == kEsc) {
    state_ = State::kEsc;
  } else if (utf8_continuations(byte) > 0) {
    start_utf8(byte, false);
  } else {
    out.push(Key{byte});
  }
  return out;
}

// Ends the key under way as a keystroke without a character. The byte that ended it is then
// fed again as the start of the next key (replay), unless it belonged to this key.
Keys KeyDecoder::end_key(std::uint8_t byte, bool replay) {
  state_ = State::kGround;
  Keys out;
  out.push(kNoChar);
  if (replay) {
    const Keys next = ground(byte);
    for (std::size_t i = 0; i < next.count; ++i) out.push(next.key[i]);
  }
  return out;
}

// The byte after an ESC that began a key.
Keys KeyDecoder::after_esc(std::uint8_t byte) {
  if (byte == '[') {
    state_ = State::kCsiFirst;
  } else if (byte == 'O') {
    state_ = State::kSs3;
  } else if (byte == kEsc) {
    state_ = State::kEscEsc;
  } else if (opens_osc(byte) || opens_st_string(byte)) {
    start_string(opens_osc(byte));
  } else if (utf8_continuations(byte) > 0) {
    start_utf8(byte, true);
  } else {
    return end_key(byte, false);  // Alt with a single-byte key
  }
  return Keys{};
}

// A byte inside a string sequence. The string is one keystroke without a character, given
// when it ends: at its terminator; at an ESC that begins another sequence, which is then
// decoded from its ESC on; or at the byte that takes it past kMaxStringBytes, which belongs
// to it. None of its bytes is ever a key of its own.
Keys KeyDecoder::in_string(std::uint8_t byte) {
  if (state_ == State::kStringEsc) {
    if (byte == kStringTerminatorFinal) return end_key(byte, false);
    Keys out;
    out.push(kNoChar);
    state_ = State::kEsc;
    const Keys next = after_esc(byte);
    for (std::size_t i = 0; i < next.count; ++i) out.push(next.key[i]);
    return out;
  }
  if (byte == kEsc) {
    state_ = State::kStringEsc;
    return Keys{};
  }
  if (byte == kBel && bel_ends_string_) return end_key(byte, false);
  if (++string_bytes_ > kMaxStringBytes) return end_key(byte, false);
  return Keys{};
}

Keys KeyDecoder::feed(std::uint8_t byte) {
  quiet_ms_ = 0;
  Keys out;
  switch (state_) {
    case State::kGround:
      return ground(byte);
    case State::kEsc:
      return after_esc(byte);
    case State::kEscEsc:
      if (byte == '[') {
        state_ = State::kCsiFirst;  // Alt with a CSI key, as rxvt sends it
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else {
        // Alt with Alt and a key: the key belongs to the keystroke, so Alt-Alt-y is no answer.
        return end_key(byte, !is_printable(byte));
      }
      return out;
    case State::kCsiFirst:
      if (byte == '[') {
        state_ = State::kLinuxFn;
        return out;
      }
      if (byte == kMouseFinal) {
        state_ = State::kMouse;
        left_ = kMouseReportBytes;
        return out;
      }
      state_ = State::kCsi;
      [[fallthrough]];
    case State::kCsi:
      if (is_csi_inner(byte)) return out;
      // A byte that is not part of a sequence ends it short and is a key itself.
      return end_key(byte, !is_csi_final(byte));
    case State::kLinuxFn:
    case State::kSs3:
      return end_key(byte, !is_printable(byte));
    case State::kMouse:
      if (--left_ == 0) return end_key(byte, false);
      return out;
    case State::kString:
    case State::kStringEsc:
      return in_string(byte);
    case State::kUtf8:
      if (is_utf8_continuation(byte)) {
        if (--left_ == 0) return end_key(byte, false);
        return out;
      }
      // A broken character ends where the stray byte begins. After Alt, a printable stray
      // byte still belongs to the keystroke, so no letter ever comes out of an Alt key.
      return end_key(byte, !utf8_alt_ || !is_printable(byte));
  }
  return out;
}

Keys KeyDecoder::quiet(int elapsed_ms) {
  Keys out;
  if (state_ == State::kGround) return out;
  quiet_ms_ += elapsed_ms;
  if (quiet_ms_ < kEscQuietMs) return out;
  quiet_ms_ = 0;
  // A lone ESC is the Esc key; anything longer that went quiet is a key without a character.
  out.push(state_ == State::kEsc ? Key{kEsc} : kNoChar);
  state_ = State::kGround;
  return out;
}

}  // namespace host
