// A pipe that the terminal's signal handlers write a byte to, so that a wait
// for key bytes also ends on a resize (or a resume) without a race: a signal
// that comes between the last look and the wait still ends the wait.
#pragma once

namespace platform::posix {

// Opens the pipe once (both ends non-blocking, closed on exec); false when
// it cannot be had, and waits then end only on input.
bool wake_pipe_open();
// The end a wait polls; -1 when there is no pipe.
int wake_pipe_fd();
// Async-signal-safe: one write, whose failure (a full pipe) loses nothing.
void wake_pipe_signal() noexcept;
// Takes what the handlers wrote, so the next wait sleeps again.
void wake_pipe_drain();

}  // namespace platform::posix
