#include "platform/terminal/keys/terminal_identity.h"

#include <algorithm>

namespace platform::terminal {
namespace {

// The DA2 kinds of xterm's decTerminalID settings: VT100, VT220, VT240,
// VT330, VT340, VT320, VT382, VT420, VT510, VT520, VT525.
constexpr int kXtermKinds[] = {0, 1, 2, 18, 19, 24, 32, 41, 61, 64, 65};
// xterm patch 214 brought modifyOtherKeys, patch 354 XTVERSION.
constexpr int kFirstModifyOtherKeysPatch = 214;
constexpr int kFirstVersionPatch = 354;
constexpr std::string_view kXtermVersionPrefix = "XTerm(";

}  // namespace

void take_version(TerminalIdentity& identity, std::string_view text) {
  identity.version_is_xterm = text.substr(0, kXtermVersionPrefix.size()) == kXtermVersionPrefix;
}

bool speaks_modify_other_keys(const TerminalIdentity& identity) {
  if (identity.version_is_xterm) return *identity.version_is_xterm;
  if (!identity.attributes) return false;
  const SecondaryAttributes& a = *identity.attributes;
  return std::find(std::begin(kXtermKinds), std::end(kXtermKinds), a.kind) != std::end(kXtermKinds) &&
         a.version >= kFirstModifyOtherKeysPatch && a.version < kFirstVersionPatch &&
         a.cartridge == 0;
}

}  // namespace platform::terminal
