// A pipe for the program's own use whose ends never take the place of a
// standard descriptor: started with standard input (or output) closed, a
// plain pipe() gets descriptor 0 (or 1), and the program would then wait
// on its own pipe for keys, or write its report into it.
#pragma once

namespace platform::posix {

// Both ends above standard error and closed on exec; false (with errno set)
// when the pipe cannot be had.
bool private_pipe(int fds[2]);

}  // namespace platform::posix
