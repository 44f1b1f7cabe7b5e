// What every way out of the program (its end, a stop, a death by a signal)
// does to the terminal that must not hang and must not leave anything
// behind, all of it async-signal-safe: the cursor put below the drawing by
// bytes made ready in advance, writes given up when the terminal takes
// nothing, and the answers the terminal still owes taken before its modes
// go back, so that they are neither echoed nor read by the shell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::posix {

// The bytes that take the cursor from wherever it is to below the drawing
// (empty: leave it where it is). Set by the drawing as it goes, never in a
// handler; read by the way out, also in a handler that interrupts a set.
void publish_leave(std::string_view bytes);
std::string_view published_leave() noexcept;

// Writes bytes to fd without blocking, waiting at most kWayOutWriteMs in
// all for the terminal to take them; false when it did not take them all.
inline constexpr int kWayOutWriteMs = 200;
bool write_bounded(int fd, std::string_view bytes) noexcept;

// The start-up queries went out and the primary attributes, answered after
// every other, have not come back yet (nor been given up on).
void set_answers_owed(bool owed) noexcept;
bool answers_owed() noexcept;

// Finds the end of the primary attributes' answer (CSI ? ... c) in bytes
// that come in pieces; whatever else comes is passed over.
class AnswersEnd {
 public:
  // True at the answer's final byte.
  bool take(std::uint8_t byte) noexcept;

 private:
  enum class State : std::uint8_t { kGround, kEscape, kCsi, kParams };
  State state_ = State::kGround;
};

// While answers are owed, reads fd (in key mode a read returns at once) and
// drops what comes until the primary attributes' answer ends or
// kOwedAnswersWaitMs pass; then no answer is owed.
inline constexpr int kOwedAnswersWaitMs = 250;
void take_owed_answers(int fd) noexcept;

}  // namespace platform::posix
