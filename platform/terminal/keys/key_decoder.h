// Turns the bytes a terminal sends into console key records. A pure decoder:
// the caller reads the terminal and the clock and hands over bytes with the
// time they arrived; the decoder keeps a partial sequence between feeds and
// says when it must be told the time again to decide a lone ESC. What it
// parses it hands on at once: each key record to a key sink (the console's
// input queue), each answer of the terminal to an answer sink (the
// terminal's state). It keeps no queue of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/common/key_tables.h"
#include "platform/console_input.h"
#include "platform/terminal/keys/key_decoder_params.h"
#include "platform/terminal/keys/text_decoder.h"

namespace platform::terminal {

// Replies of the terminal to queries, taken out of the key stream.
struct CursorReport {
  int row;     // 1-based, as reported
  int column;  // 1-based
};

// DA2: CSI > kind ; version ; cartridge c.
struct SecondaryAttributes {
  int kind;       // the terminal type it answers as (xterm: its decTerminalID)
  int version;    // xterm: its patch number
  int cartridge;  // the ROM cartridge number; 0 from xterm

  bool operator==(const SecondaryAttributes&) const = default;
};

// XTVERSION: DCS > | text ST, the text naming the terminal and its version.
struct TerminalVersion {
  std::array<char, 64> text{};
  std::size_t size = 0;

  std::string_view view() const { return {text.data(), size}; }
};

struct ModeReport {
  int mode;
  int value;  // 0 unknown, 1 set, 2 reset, 3 permanently set, 4 permanently reset
  bool dec_private;
};

// Takes the key records, in the order the keys came.
class KeySink {
 public:
  // Records the sink can take now.
  virtual std::size_t room() const = 0;
  virtual void key(const InputRecord& record) = 0;

 protected:
  ~KeySink() = default;
};

// Takes the terminal's replies to queries, each as it comes.
class AnswerSink {
 public:
  virtual void kitty_flags(unsigned flags) = 0;  // CSI ? flags u
  virtual void cursor_report(CursorReport at) = 0;
  virtual void device_attributes() = 0;  // DA1, asked after every other query
  virtual void mode_report(const ModeReport& report) = 0;
  virtual void secondary_attributes(const SecondaryAttributes& attributes) = 0;
  virtual void terminal_version(const TerminalVersion& version) = 0;

 protected:
  ~AnswerSink() = default;
};

class KeyDecoder {
 public:
  // Longest sequence kept; a longer one is skipped up to its final byte.
  static constexpr std::size_t kMaxSequence = 64;
  // Most records one step (a byte fed, or an expiry) can make, each key a
  // press and a release. The worst step is the byte after ESC P held as the
  // start of a version answer: when it is not '>', ESC P was typed, and with
  // modifyOtherKeys on that is the Escape key and then P, followed by the
  // byte's own key: three keys, six records. (Without modifyOtherKeys ESC P
  // is the one key Alt+P.)
  static constexpr std::size_t kRecordsPerStep = 6;

  KeyDecoder(KeySink& keys, AnswerSink& answers,
             std::uint32_t escape_timeout_ms = keys::kEscapeTimeoutMs);
  void set_escape_timeout(std::uint32_t ms) { timeout_ms_ = ms; }

  // Takes bytes that arrived at `now_ms`, first deciding a held sequence whose
  // time is up. Stops when the key sink has less room than one step takes
  // and returns how many bytes it took: feed the rest again later.
  std::size_t feed(std::span<const std::uint8_t> bytes, std::uint32_t now_ms);
  // Decides a held sequence whose time is up at `now_ms` (a lone ESC becomes
  // the Escape key). Does nothing while the key sink is nearly full.
  void expire(std::uint32_t now_ms);
  // The time at which expire must be called, while an ESC sequence is held.
  std::optional<std::uint32_t> deadline() const;

  // Bytes of the partial sequence held now.
  std::size_t held_bytes() const { return state_ == State::kGround ? 0 : len_; }

  // The kitty keyboard flags in force: with "report event types" (2) a key
  // sent as an escape sequence makes one record per reported event, and the
  // terminal reports the release itself.
  void set_kitty_flags(unsigned flags) { kitty_flags_ = flags; }
  // While a cursor position request is outstanding, CSI row;col R is its
  // reply; otherwise CSI 1;m R is xterm's modified F3.
  void expect_cursor_report(bool expect) { cursor_expected_ = expect; }
  // While the terminal's version is asked for (until its answer or the
  // answer to the primary device attributes, asked after it, comes) ESC P
  // followed by '>' opens that answer, which is taken whole up to its ST;
  // otherwise ESC P is Alt+P.
  void expect_version_reply(bool expect) { version_expected_ = expect; }
  // While the terminal's answers to the start-up queries are on their way
  // (until the primary device attributes, asked last, come in), a held
  // sequence waits kAnswerWaitMs instead of the escape timeout: an answer
  // split over a slow link is still taken whole, never as keys. A byte
  // after an ESC that starts no answer, later than the escape timeout,
  // shows the ESC was the Escape key.
  static constexpr std::uint32_t kAnswerWaitMs = 2000;
  void expect_answers(bool expect) { answers_expected_ = expect; }
  // xterm's modifyOtherKeys mode 2 is on: Alt+key comes as CSI 27;m;code ~,
  // so an ESC byte is always the Escape key, also when a key follows it at
  // once.
  void set_modify_other_keys(bool on) { modify_other_keys_ = on; }
  // The character set text is typed in; null (the start) is UTF-8.
  void set_charset(const TypedSet* set) { text_.use(set); }

 private:
  enum class State { kGround, kEscape, kCsi, kCsiBracket, kSs3, kSkip, kText, kDcs, kDcsEscape };
  enum class Event { kTap, kPress, kRelease };

  // Byte state machine (key_decoder.cpp).
  void take(std::uint8_t byte);
  void on_ground(std::uint8_t byte);
  void on_escape(std::uint8_t byte);
  void on_csi(std::uint8_t byte);
  void on_csi_bracket(std::uint8_t byte);
  void on_ss3(std::uint8_t byte);
  void on_skip(std::uint8_t byte);
  void on_text(std::uint8_t byte);
  void on_dcs(std::uint8_t byte);
  void on_dcs_escape(std::uint8_t byte);
  void escape_then(std::uint8_t byte);
  void append(std::uint8_t byte, std::size_t limit);
  void abandon(std::uint8_t byte);
  void to_ground();
  void time_out();
  bool waits_on_timer() const;
  std::uint32_t hold_ms() const { return answers_expected_ ? kAnswerWaitMs : timeout_ms_; }
  bool escape_was_a_key(std::uint8_t byte) const;
  bool has_room() const;
  void emit_character(char32_t ch);

  // Complete sequences (key_decoder_sequences.cpp).
  void finish_csi(std::uint8_t final);
  void finish_ss3(std::uint8_t final);
  void finish_dcs();
  void finish_reply(char prefix, char intermediate, std::uint8_t final, const CsiParams& p);
  void finish_key(std::uint8_t final, const CsiParams& p);
  void letter_key(const keys::KeyCode& key, const CsiParams& p);
  void legacy_key(const keys::KeyCode& key, const CsiParams& p, int mods_field);
  void tilde_key(const CsiParams& p);
  void rxvt_key(const CsiParams& p, std::uint8_t final);
  void cursor_or_f3(const CsiParams& p);
  void win32_record(const CsiParams& p);
  std::optional<Event> event_of(const CsiParams& p, int field) const;
  std::uint32_t prefix_state() const { return alt_ ? kLeftAltPressed : 0; }

  // Keys of the kitty protocol and modifyOtherKeys (key_decoder_kitty.cpp).
  void kitty_key(int code, int shifted, int base, int mods, int text, Event event);
  void text_key(int code, int shifted, int base, int mods, int text, Event event);
  bool modifier_key(int code, int mods, Event event);
  std::uint32_t modifier_state(int mods) const;

  void emit(const keys::KeyCode& key, Event event, std::uint32_t extra_state);
  void push(const InputRecord& record);

  std::uint32_t timeout_ms_;
  State state_ = State::kGround;
  bool alt_ = false;  // an ESC prefix is pending: the key comes with left Alt
  std::array<std::uint8_t, kMaxSequence> buf_{};
  std::size_t len_ = 0;
  std::uint32_t last_ms_ = 0;
  std::uint32_t now_ms_ = 0;  // when the byte being taken arrived
  bool answers_expected_ = false;
  TextDecoder text_;

  unsigned kitty_flags_ = 0;
  unsigned held_ = 0;  // keys::kHeld* bits
  bool cursor_expected_ = false;
  bool version_expected_ = false;
  bool modify_other_keys_ = false;

  KeySink* keys_;
  AnswerSink* answers_;
};

}  // namespace platform::terminal
