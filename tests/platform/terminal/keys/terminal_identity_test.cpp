// Which answers to the identification queries turn on xterm's
// modifyOtherKeys mode: xterm's own, and nothing that merely resembles it.
#include "platform/terminal/keys/terminal_identity.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform::terminal {
namespace {

// An empty optional stands for a query that got no answer, so a row can describe a terminal that
// answers both queries, one or neither.
struct IdentityCase {
  const char* who;
  std::optional<std::string_view> version;  // the XTVERSION text, if answered
  // Three numbers in the order of the answer: the terminal kind, then its version, then a last
  // number that is 0 in the rows that expect the mode.
  std::optional<SecondaryAttributes> attributes;
  bool on;
};

// With no version text the attributes decide alone: kind 41 with 330 turns the mode on, while 213
// and 354 on either side leave it off, and so does 300 with kind 3. A version text overrides them:
// 41 and 330 beside "Konsole 23.08" stay off, and "XTerm(379)" is enough without attributes. The
// VTE row shares kind 65 with an accepted row, so kind alone must not be enough.
constexpr IdentityCase kCases[] = {
    {"xterm 379", "XTerm(379)", SecondaryAttributes{41, 379, 0}, true},
    {"xterm 379, version only", "XTerm(379)", std::nullopt, true},
    {"xterm 330, before XTVERSION", std::nullopt, SecondaryAttributes{41, 330, 0}, true},
    {"xterm 297 as a VT100", std::nullopt, SecondaryAttributes{0, 297, 0}, true},
    {"xterm 214, the first with the mode", std::nullopt, SecondaryAttributes{1, 214, 0}, true},
    // Every terminal xterm can answer as (its decTerminalID).
    {"xterm as a VT220", std::nullopt, SecondaryAttributes{2, 300, 0}, true},
    {"xterm as a VT330", std::nullopt, SecondaryAttributes{18, 300, 0}, true},
    {"xterm as a VT340", std::nullopt, SecondaryAttributes{19, 300, 0}, true},
    {"xterm as a VT320", std::nullopt, SecondaryAttributes{24, 300, 0}, true},
    {"xterm as a VT382", std::nullopt, SecondaryAttributes{32, 300, 0}, true},
    {"xterm as a VT510", std::nullopt, SecondaryAttributes{61, 300, 0}, true},
    {"xterm as a VT520", std::nullopt, SecondaryAttributes{64, 300, 0}, true},
    {"xterm as a VT525", std::nullopt, SecondaryAttributes{65, 300, 0}, true},
    {"no xterm kind", std::nullopt, SecondaryAttributes{3, 300, 0}, false},
    {"xterm 213, without the mode", std::nullopt, SecondaryAttributes{41, 213, 0}, false},
    {"xterm 354 would have answered XTVERSION", std::nullopt, SecondaryAttributes{41, 354, 0},
     false},
    {"kitty", "kitty(0.26.5)", SecondaryAttributes{1, 4000, 29}, false},
    {"WezTerm", "WezTerm 20240203", SecondaryAttributes{1, 277, 0}, false},
    {"tmux", "tmux 3.3a", SecondaryAttributes{84, 0, 0}, false},
    {"foot", "foot(1.16.2)", SecondaryAttributes{1, 11602, 0}, false},
    {"urxvt", std::nullopt, SecondaryAttributes{85, 95, 0}, false},
    {"VTE", std::nullopt, SecondaryAttributes{65, 6800, 1}, false},
    {"iTerm2's DA2, as an xterm 95", std::nullopt, SecondaryAttributes{0, 95, 0}, false},
    {"Alacritty", std::nullopt, SecondaryAttributes{0, 1201, 1}, false},
    {"GNU screen", std::nullopt, SecondaryAttributes{83, 40900, 0}, false},
    {"libvterm", std::nullopt, SecondaryAttributes{0, 100, 0}, false},
    {"a lower-case name", "xterm(379)", std::nullopt, false},
    {"another terminal claiming an xterm DA2", "Konsole 23.08", SecondaryAttributes{41, 330, 0},
     false},
    {"no answer at all", std::nullopt, std::nullopt, false},
};

TEST(TerminalIdentity, OnlyXtermGetsModifyOtherKeys) {
  // Each row starts from a fresh identity, so an answer from one row cannot decide the next.
  for (const IdentityCase& c : kCases) {
    TerminalIdentity identity;
    // The text goes through take_version, so the row also covers how it is read; with no answer
    // the identity keeps its initial version state.
    if (c.version) take_version(identity, *c.version);
    identity.attributes = c.attributes;
    EXPECT_EQ(speaks_modify_other_keys(identity), c.on) << c.who;
  }
}

}  // namespace
}  // namespace platform::terminal
