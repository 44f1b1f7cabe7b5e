#include "platform/terminal/keys/key_decoder.h"

#include <algorithm>
#include <utility>

#include "platform/common/cp866.h"
#include "platform/control_chars.h"

namespace platform::terminal {
namespace {

// SS3 takes only a short modifier parameter.
constexpr std::size_t kMaxSs3 = 8;

bool is_final(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool is_parameter_or_intermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

}  // namespace

KeyDecoder::KeyDecoder(KeySink& keys, AnswerSink& answers, std::uint32_t escape_timeout_ms)
    : timeout_ms_(escape_timeout_ms), keys_(&keys), answers_(&answers) {}

std::size_t KeyDecoder::feed(std::span<const std::uint8_t> bytes, std::uint32_t now_ms) {
  expire(now_ms);
  std::size_t taken = 0;
  now_ms_ = now_ms;
  for (std::uint8_t byte : bytes) {
    if (!has_room()) break;
    take(byte);
    last_ms_ = now_ms;
    ++taken;
  }
  return taken;
}

void KeyDecoder::expire(std::uint32_t now_ms) {
  if (!waits_on_timer() || !has_room()) return;
  // Signed difference, so that the millisecond counter may wrap.
  if (static_cast<std::int32_t>(now_ms - last_ms_) < static_cast<std::int32_t>(hold_ms())) return;
  time_out();
}

std::optional<std::uint32_t> KeyDecoder::deadline() const {
  if (!waits_on_timer()) return std::nullopt;
  return last_ms_ + hold_ms();
}

bool KeyDecoder::has_room() const { return keys_->room() >= kRecordsPerStep; }

bool KeyDecoder::waits_on_timer() const {
  // A partial character waits for its next byte, which decides it.
  return state_ != State::kGround && state_ != State::kText;
}

void KeyDecoder::take(std::uint8_t byte) {
  switch (state_) {
    case State::kGround: on_ground(byte); break;
    case State::kEscape: on_escape(byte); break;
    case State::kCsi: on_csi(byte); break;
    case State::kCsiBracket: on_csi_bracket(byte); break;
    case State::kSs3: on_ss3(byte); break;
    case State::kSkip: on_skip(byte); break;
    case State::kText: on_text(byte); break;
    case State::kDcs: on_dcs(byte); break;
    case State::kDcsEscape: on_dcs_escape(byte); break;
  }
}

void KeyDecoder::to_ground() {
  state_ = State::kGround;
  alt_ = false;
  len_ = 0;
  text_.reset();
}

void KeyDecoder::on_ground(std::uint8_t byte) {
  const std::uint32_t alt = alt_ ? kLeftAltPressed : 0;
  if (byte == ascii::kEscape) {
    state_ = State::kEscape;
    alt_ = false;
    return;
  }
  if (byte < 0x20) {
    emit(keys::kControlBytes[byte], Event::kTap, alt);
  } else if (byte == ascii::kDelete) {
    emit(keys::kBackspace, Event::kTap, alt);
  } else if (byte < 0x80) {
    emit(keys::ascii_key(byte), Event::kTap, alt);
  } else {
    // A byte of the typed character set: a character of its own (a
    // single-byte set) or the start of one.
    const TextDecoder::Step step = text_.push(byte);
    if (step == TextDecoder::Step::kNeedMore) {
      state_ = State::kText;
      return;  // keeps alt_ for the whole character
    }
    if (step == TextDecoder::Step::kDone) emit_character(text_.code_point());
  }
  to_ground();
}

// Only while answers are expected is an ESC held past the escape timeout.
bool KeyDecoder::escape_was_a_key(std::uint8_t byte) const {
  const bool starts_answer = byte == '[' || (byte == 'P' && version_expected_);
  return answers_expected_ && !starts_answer &&
         static_cast<std::int32_t>(now_ms_ - last_ms_) >= static_cast<std::int32_t>(timeout_ms_);
}

void KeyDecoder::on_escape(std::uint8_t byte) {
  if (escape_was_a_key(byte)) {
    time_out();
    on_ground(byte);
    return;
  }
  if (byte == '[' || byte == 'O') {
    state_ = byte == '[' ? State::kCsi : State::kSs3;
    len_ = 0;
    return;
  }
  if (byte == 'P' && version_expected_) {
    state_ = State::kDcs;
    len_ = 0;
    return;
  }
  escape_then(byte);
}

// ESC and a byte that starts no sequence: Alt with that key, or, while Alt
// keys come as sequences of their own, the Escape key and then that key.
// ESC ESC x: the first ESC is the Escape key, the second prefixes x;
// ESC ESC [ A is Alt with a sequence.
void KeyDecoder::escape_then(std::uint8_t byte) {
  if (modify_other_keys_) {
    emit(keys::kEscape, Event::kTap, 0);
    alt_ = false;
    if (byte == ascii::kEscape) return;  // state stays kEscape for the second ESC
  } else {
    const bool first_is_key = alt_;
    if (first_is_key) emit(keys::kEscape, Event::kTap, 0);
    alt_ = true;
    if (byte == ascii::kEscape) return;
  }
  state_ = State::kGround;
  on_ground(byte);
}

void KeyDecoder::append(std::uint8_t byte, std::size_t limit) {
  if (len_ >= limit) {
    state_ = State::kSkip;
    len_ = 0;
    return;
  }
  buf_[len_++] = byte;
}

// A byte that cannot continue the sequence: the sequence is dropped whole;
// a byte of the sequence's own ranges goes with it, any other starts afresh.
void KeyDecoder::abandon(std::uint8_t byte) {
  to_ground();
  if (byte == ascii::kEscape || byte < 0x20 || byte >= ascii::kDelete) on_ground(byte);
}

void KeyDecoder::on_csi(std::uint8_t byte) {
  if (len_ == 0 && byte == '[') {
    state_ = State::kCsiBracket;
  } else if (byte == '$' && len_ > 0 &&
             std::all_of(buf_.begin(), buf_.begin() + len_,
                         [](std::uint8_t b) { return b >= '0' && b <= '9'; })) {
    // rxvt ends Shift+editing keys with '$' (CSI 7$); with two parameters
    // '$' is an intermediate of a mode report (CSI 2;1$y).
    finish_csi(byte);
  } else if (is_parameter_or_intermediate(byte)) {
    append(byte, kMaxSequence);
  } else if (is_final(byte)) {
    finish_csi(byte);
  } else {
    abandon(byte);
  }
}

void KeyDecoder::on_csi_bracket(std::uint8_t byte) {
  const keys::KeyCode* key = keys::find_final(keys::kLinuxConsoleKeys, static_cast<char>(byte));
  if (key == nullptr) {
    abandon(byte);
    return;
  }
  emit(*key, Event::kTap, alt_ ? kLeftAltPressed : 0);
  to_ground();
}

void KeyDecoder::on_ss3(std::uint8_t byte) {
  if ((byte >= '0' && byte <= '9') || byte == ';') {
    append(byte, kMaxSs3);
  } else if (is_final(byte)) {
    finish_ss3(byte);
  } else {
    abandon(byte);
  }
}

void KeyDecoder::on_skip(std::uint8_t byte) {
  if (is_final(byte)) {
    to_ground();
  } else if (!is_parameter_or_intermediate(byte)) {
    abandon(byte);
  }
}

void KeyDecoder::on_text(std::uint8_t byte) {
  switch (text_.push(byte)) {
    case TextDecoder::Step::kNeedMore: return;
    case TextDecoder::Step::kDone:
      emit_character(text_.code_point());
      to_ground();
      return;
    case TextDecoder::Step::kInvalid:
    case TextDecoder::Step::kRejected:
      // The character is dropped; the byte that broke it starts afresh.
      to_ground();
      on_ground(byte);
      return;
  }
}

// A version answer starts with '>'; anything else after ESC P was typed.
// The text is kept up to the buffer's size; the rest of an overlong one is
// dropped, and CAN or SUB cancel the string as they do in a terminal.
void KeyDecoder::on_dcs(std::uint8_t byte) {
  if (len_ == 0 && byte != '>') {
    escape_then('P');
    take(byte);
  } else if (byte == ascii::kEscape) {
    state_ = State::kDcsEscape;
  } else if (byte == ascii::kCan || byte == ascii::kSub) {
    to_ground();
  } else if (len_ < buf_.size()) {
    buf_[len_++] = byte;
  }
}

// ESC \ (ST) ends the string; an ESC followed by anything else breaks it
// off, and the ESC starts afresh.
void KeyDecoder::on_dcs_escape(std::uint8_t byte) {
  if (byte == '\\') {
    finish_dcs();
    return;
  }
  to_ground();
  state_ = State::kEscape;
  on_escape(byte);
}

void KeyDecoder::emit_character(char32_t ch) {
  const int byte = unicode_to_cp866(ch);
  if (byte < 0) return;  // code page 866 has no such character
  keys::KeyCode key{0, 0, static_cast<std::uint8_t>(byte), 0};
  if (const keys::CyrillicKey* cyrillic = keys::find_cyrillic(ch)) {
    const keys::KeyCode base = keys::ascii_key(static_cast<std::uint8_t>(cyrillic->base));
    key.vk = base.vk;
    key.scan = base.scan;
    key.state = ch == cyrillic->upper ? kShiftPressed : 0;
  }
  emit(key, Event::kTap, alt_ ? kLeftAltPressed : 0);
}

// A held sequence whose time is up: a lone ESC is the Escape key, and ESC [
// or ESC O with nothing behind them are Alt+[ and Alt+O.
// A version answer cut short is dropped like any other sequence.
void KeyDecoder::time_out() {
  if (state_ == State::kEscape) {
    emit(keys::kEscape, Event::kTap, alt_ ? kLeftAltPressed : 0);
  } else if (len_ == 0 &&
             (state_ == State::kCsi || state_ == State::kSs3 || state_ == State::kDcs)) {
    const char introducer = state_ == State::kCsi ? '[' : state_ == State::kSs3 ? 'O' : 'P';
    if (modify_other_keys_) {
      emit(keys::kEscape, Event::kTap, 0);
      emit(keys::ascii_key(static_cast<std::uint8_t>(introducer)), Event::kTap, 0);
    } else {
      if (alt_) emit(keys::kEscape, Event::kTap, 0);
      emit(keys::ascii_key(static_cast<std::uint8_t>(introducer)), Event::kTap, kLeftAltPressed);
    }
  }
  to_ground();
}

void KeyDecoder::emit(const keys::KeyCode& key, Event event, std::uint32_t extra_state) {
  if (event != Event::kRelease) push(keys::key_record(key, true, extra_state));
  if (event != Event::kPress) push(keys::key_record(key, false, extra_state));
}

// The sink cannot be full: has_room() is checked per byte.
void KeyDecoder::push(const InputRecord& record) { keys_->key(record); }

}  // namespace platform::terminal
