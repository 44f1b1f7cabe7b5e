// The terminal's description from the terminfo database (the capabilities
// in terminal_caps.h): the compiled entry is read here, in both its
// formats, with no terminal library.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/terminal/terminfo/terminal_caps.h"

namespace platform::posix {

using terminal::kAssumedCaps;
using terminal::kDumbCaps;
using terminal::TerminalCaps;

// The capabilities of a compiled entry (the legacy format, magic 0432, or
// the one with 32-bit numbers, magic 01036); nothing when the bytes are not
// a whole entry.
std::optional<TerminalCaps> parse_terminfo(std::span<const std::uint8_t> entry);

// The folders searched for a description, in order: $TERMINFO,
// ~/.terminfo, each of $TERMINFO_DIRS (an empty one is the system's), the
// system's. A null or empty argument is an unset variable.
std::vector<std::string> terminfo_folders(const char* terminfo, const char* home,
                                          const char* terminfo_dirs);

// The description of the terminal named term in those folders, under both
// layouts (x/xterm and 78/xterm); the first file found is the one read.
// kAssumedCaps for a name that is empty, has a '/', names no entry or
// names a file that is no whole entry; for "dumb" in those cases
// kDumbCaps.
TerminalCaps find_terminal_caps(const char* term, const std::vector<std::string>& folders);

// The same for the environment's TERM and search variables.
TerminalCaps terminal_caps_from_environment();

}  // namespace platform::posix
