// What a complete CSI or SS3 sequence means: a key, a reply, or nothing.
#include <algorithm>

#include "platform/common/cp866.h"
#include "platform/terminal/keys/key_decoder.h"

namespace platform::terminal {
namespace {

bool is_intermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }
bool is_parameter(std::uint8_t byte) { return (byte >= '0' && byte <= '9') || byte == ';'; }

}  // namespace

void KeyDecoder::finish_csi(std::uint8_t final) {
  std::span<const std::uint8_t> body(buf_.data(), len_);
  char prefix = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') {
    prefix = static_cast<char>(body[0]);
    body = body.subspan(1);
  }
  std::size_t params_end = body.size();
  while (params_end > 0 && is_intermediate(body[params_end - 1])) --params_end;
  const char intermediate = params_end < body.size() ? static_cast<char>(body[params_end]) : 0;
  const std::span<const std::uint8_t> text = body.first(params_end);
  // At most one intermediate; a parameter byte behind it fails the parse.
  const bool one_intermediate = body.size() - params_end <= 1;
  CsiParams params;
  if (one_intermediate && prefix == '?' && intermediate == 0 && final == 'c' &&
      std::all_of(text.begin(), text.end(), is_parameter)) {
    // The primary attributes list the terminal's features, as many as it
    // has (xterm gives a dozen, more than a key's fields): none is read,
    // and asked last, they end the answers however many there are.
    version_expected_ = false;
    answers_->device_attributes();  // DA1: CSI ? ... c
  } else if (one_intermediate && params.parse(text)) {
    if (prefix != 0 || intermediate != 0) {
      finish_reply(prefix, intermediate, final, params);
    } else {
      finish_key(final, params);
    }
  }
  to_ground();
}

void KeyDecoder::finish_reply(char prefix, char intermediate, std::uint8_t final,
                              const CsiParams& p) {
  if (prefix == '?' && intermediate == 0) {
    if (final == 'u' && p.has(0)) {
      answers_->kitty_flags(static_cast<unsigned>(p.get(0, 0, 0)));  // CSI ? flags u
    } else if (final == 'R' && p.count() >= 2) {
      cursor_expected_ = false;
      answers_->cursor_report(
          CursorReport{p.get(0, 0, 1), p.get(1, 0, 1)});  // DECXCPR: CSI ? r;c R
    }
  } else if ((prefix == '?' || prefix == 0) && intermediate == '$' && final == 'y') {
    answers_->mode_report(ModeReport{p.get(0, 0, 0), p.get(1, 0, 0), prefix == '?'});  // DECRPM
  } else if (prefix == '>' && intermediate == 0 && final == 'c') {
    answers_->secondary_attributes(
        SecondaryAttributes{p.get(0, 0, 0), p.get(1, 0, 0), p.get(2, 0, 0)});  // DA2
  }
  // Everything else is dropped.
}

void KeyDecoder::finish_key(std::uint8_t final, const CsiParams& p) {
  switch (final) {
    case 'u': {  // kitty: CSI code[:shifted[:base]];mods[:event];text u
      const std::optional<Event> event = event_of(p, 1);
      if (event)
        kitty_key(p.get(0, 0, -1), p.get(0, 1, -1), p.get(0, 2, -1), p.get(1, 0, 1),
                  p.get(2, 0, -1), *event);
      return;
    }
    case '~': tilde_key(p); return;
    case '$':
    case '^':
    case '@': rxvt_key(p, final); return;
    case '_': win32_record(p); return;
    case 'R': cursor_or_f3(p); return;
    default: break;
  }
  if (const keys::KeyCode* key = keys::find_final(keys::kCsiLetterKeys, static_cast<char>(final))) {
    letter_key(*key, p);
  }
}

// CSI X, CSI 1;m[:event] X, and very old xterm's CSI m X.
void KeyDecoder::letter_key(const keys::KeyCode& key, const CsiParams& p) {
  if (p.count() >= 2 && p.get(0, 0, 1) != 1) return;
  legacy_key(key, p, p.count() >= 2 ? 1 : 0);
}

void KeyDecoder::legacy_key(const keys::KeyCode& key, const CsiParams& p, int mods_field) {
  const std::optional<Event> event = event_of(p, mods_field);
  if (!event) return;
  emit(key, *event, modifier_state(p.get(mods_field, 0, 1)) | prefix_state());
}

void KeyDecoder::tilde_key(const CsiParams& p) {
  const int number = p.get(0, 0, -1);
  if (number == 27 && p.count() >= 3) {
    // xterm modifyOtherKeys: CSI 27;m;code ~
    const std::optional<Event> event = event_of(p, 1);
    if (event) kitty_key(p.get(2, 0, -1), -1, -1, p.get(1, 0, 1), -1, *event);
    return;
  }
  if (const keys::KeyCode* key = keys::find_number(keys::kCsiTildeKeys, number)) {
    legacy_key(*key, p, 1);
  }
}

// rxvt: CSI n $ (Shift), CSI n ^ (Ctrl), CSI n @ (Ctrl+Shift).
void KeyDecoder::rxvt_key(const CsiParams& p, std::uint8_t final) {
  const keys::KeyCode* key = keys::find_number(keys::kCsiTildeKeys, p.get(0, 0, -1));
  if (key == nullptr || p.count() != 1) return;
  std::uint32_t state = final == '^' ? kLeftCtrlPressed : kShiftPressed;
  if (final == '@') state |= kLeftCtrlPressed;
  emit(*key, Event::kTap, state | prefix_state());
}

// CSI r;c R answers a cursor position request; xterm sends the same bytes
// for a modified F3 (CSI 1;2R is Shift+F3), so it counts as the reply only
// while a request is outstanding.
void KeyDecoder::cursor_or_f3(const CsiParams& p) {
  if (cursor_expected_ && p.count() == 2 && p.get(0, 0, 0) >= 1 && p.get(1, 0, 0) >= 1) {
    cursor_expected_ = false;
    answers_->cursor_report(CursorReport{p.get(0, 0, 1), p.get(1, 0, 1)});
    return;
  }
  letter_key(keys::kF3, p);
}

// win32-input-mode: CSI Vk;Sc;Uc;Kd;Cs;Rc _ carries one record as it is.
void KeyDecoder::win32_record(const CsiParams& p) {
  const int vk = p.get(0, 0, 0);
  const int scan = p.get(1, 0, 0);
  const int unit = p.get(2, 0, 0);
  if (vk > 0xFFFF || scan > 0xFFFF || unit > 0xFFFF) return;
  int ch = 0;
  if (unit != 0) {
    ch = unicode_to_cp866(static_cast<char32_t>(unit));
    if (ch < 0 || (unit >= 0xD800 && unit <= 0xDFFF)) return;
  }
  const keys::KeyCode key{static_cast<std::uint16_t>(vk), static_cast<std::uint16_t>(scan),
                          static_cast<std::uint8_t>(ch),
                          static_cast<std::uint32_t>(p.get(4, 0, 0)) & 0x1FFu};
  emit(key, p.get(3, 0, 0) != 0 ? Event::kPress : Event::kRelease, 0);
}

// XTVERSION answer: DCS > | text ST; the buffer holds what came after ESC P.
void KeyDecoder::finish_dcs() {
  const std::string_view body(reinterpret_cast<const char*>(buf_.data()), len_);
  if (body.size() >= 2 && body[1] == '|') {
    TerminalVersion version;
    version.size = std::min(body.size() - 2, version.text.size());
    std::copy_n(body.begin() + 2, version.size, version.text.begin());
    version_expected_ = false;
    answers_->terminal_version(version);
  }
  to_ground();
}

// SS3 [params] X: the keypad in application mode, DECCKM cursor keys, F1..F4.
// A modifier, if any, is the last parameter (SS3 2P, SS3 1;2P).
void KeyDecoder::finish_ss3(std::uint8_t final) {
  CsiParams p;
  const keys::KeyCode* key = keys::find_final(keys::kSs3Keys, static_cast<char>(final));
  if (key != nullptr && p.parse(std::span<const std::uint8_t>(buf_.data(), len_))) {
    const int mods = p.count() > 0 ? p.get(p.count() - 1, 0, 1) : 1;
    emit(*key, Event::kTap, modifier_state(mods) | prefix_state());
  }
  to_ground();
}

// The event sub-parameter: 1 press, 2 repeat (another press), 3 release.
// Without one, a key is a press and its release while the terminal reports
// events itself, and both records otherwise.
std::optional<KeyDecoder::Event> KeyDecoder::event_of(const CsiParams& p, int field) const {
  if (!p.has(field, 1)) return (kitty_flags_ & 2u) != 0 ? Event::kPress : Event::kTap;
  switch (p.get(field, 1, 1)) {
    case 1:
    case 2: return Event::kPress;
    case 3: return Event::kRelease;
    default: return std::nullopt;
  }
}

}  // namespace platform::terminal
