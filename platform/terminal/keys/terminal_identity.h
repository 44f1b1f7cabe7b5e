// What the terminal said of itself when asked, and what follows for the
// keys: xterm's modifyOtherKeys mode is turned on only for a terminal that
// has named itself xterm, never on a guess, since a terminal that does not
// know the mode may take its sequence for something else.
#pragma once

#include <optional>
#include <string_view>

#include "platform/terminal/keys/key_decoder.h"

namespace platform::terminal {

struct TerminalIdentity {
  // The answer to XTVERSION is xterm's own ("XTerm(379)"); empty while
  // the terminal has not answered.
  std::optional<bool> version_is_xterm;
  std::optional<SecondaryAttributes> attributes;
};

void take_version(TerminalIdentity& identity, std::string_view text);

// True when the answers name xterm with modifyOtherKeys: its XTVERSION
// answer; or, from an xterm too old to answer XTVERSION (asked before the
// secondary attributes, so its answer would have come first), secondary
// attributes as only xterm spells them: one of its terminal ids, a patch
// number from the one that brought modifyOtherKeys to the last without
// XTVERSION, and cartridge 0.
bool speaks_modify_other_keys(const TerminalIdentity& identity);

}  // namespace platform::terminal
