// The reading end of the one input path: standard input's bytes, read only
// when a read will not block, go through the key decoder (a terminal) or a
// key per byte (a redirected input) straight into the console's queue of
// input records. The decoder hands the terminal's answers to the answer
// sink it was given; nothing here knows the backend's owner.
#pragma once

#include <cstdint>

#include "platform/model/input_queue.h"
#include "platform/terminal/keys/key_decoder.h"

namespace platform::posix {

class KeyInput final : terminal::KeySink {
 public:
  KeyInput(InputQueue& input, terminal::AnswerSink& answers)
      : input_(input), decoder_(*this, answers) {}

  terminal::KeyDecoder& decoder() { return decoder_; }
  // The next n bytes read were typed before the key mode: each line feed
  // among them was an Enter.
  void take_typed_ahead(std::size_t n) { typed_ahead_ += n; }
  // The start-up queries have just gone out: their answers are expected
  // until the primary attributes come in, a held sequence waiting for the
  // rest of one. When none of them has come kAnswersDeadlineMs after the
  // queries, they are taken as never coming (a terminal that answers
  // nothing): a held ESC waits the escape timeout alone, and the way out
  // waits for nothing. An answer that comes later still is taken as one.
  static constexpr std::uint32_t kAnswersDeadlineMs = 1000;
  void answers_asked();
  // Some answer came: the terminal answers, and the rest is waited for.
  void answers_heard() { answers_late_ = false; }

  // Move what has arrived into the queue. With nothing queued they wait at
  // most wait_ms for input (kWaitForInput: no limit); on a terminal a held
  // ESC shortens the wait to its deadline, and a resize or a signal ends it
  // through the wake pipe. The end of the input ends the queue's input.
  void pump_terminal(std::uint32_t wait_ms);
  void pump_redirected(std::uint32_t wait_ms);
  // While the terminal is away (the program in the background) it is not
  // read: a wait for the wake pipe alone, at most wait_ms.
  void wait_away(std::uint32_t wait_ms);

 private:
  std::size_t room() const override { return input_.room(); }
  void key(const InputRecord& record) override;
  void read_terminal(bool hung_up);
  std::uint32_t terminal_wait(std::uint32_t wait_ms, std::uint32_t now) const;
  void give_up_late_answers(std::uint32_t now);

  InputQueue& input_;
  terminal::KeyDecoder decoder_;
  std::size_t typed_ahead_ = 0;
  bool answers_late_ = false;  // asked, not given up on yet
  std::uint32_t answers_deadline_ = 0;
};

}  // namespace platform::posix
