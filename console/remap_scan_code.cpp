// Special codes of keys that carry no character, by scan code and modifiers.
#include <cstddef>
#include <cstdint>

#include "console/keyboard.h"

constexpr std::uint8_t CtrlKeypadKeys[13] = {119, 141, 132, 142, 115, 143, 116,
                                             78,  117, 145, 118, 146, 147};

namespace {

enum class Rule : std::uint8_t {
  kScan,        // the scan code plus the cell's value
  kFixed,       // the cell's value
  kOrdinary,    // the cell's value, handed out as an ordinary character
  kCtrlKeypad,  // the entry of CtrlKeypadKeys for the scan code
  kDigit,       // taken by the Alt+keypad composition, which drops the code
};

struct Mapping {
  Rule rule;
  std::uint8_t value;
};

constexpr Mapping kScan{Rule::kScan, 0};
constexpr Mapping kDigit{Rule::kDigit, 0};
constexpr Mapping kCtrlPad{Rule::kCtrlKeypad, 0};
constexpr Mapping plus(std::uint8_t n) { return {Rule::kScan, n}; }
constexpr Mapping fixed(std::uint8_t v) { return {Rule::kFixed, v}; }
constexpr Mapping ordinary(std::uint8_t v) { return {Rule::kOrdinary, v}; }

enum Column : std::size_t { kNone, kShift, kCtrl, kAlt };

struct Row {
  std::uint8_t first;
  std::uint8_t last;
  Mapping mappings[4];  // by Column
};

// clang-format off
constexpr Row kRows[] = {
    {2, 13, {kScan, kScan, kScan, plus(118)}},  // main row 1 to 9, 0, minus, equals
    {15, 15, {kScan, kScan, fixed(148), kScan}},  // Tab
    {28, 28, {ordinary(13), ordinary(13), ordinary(10), fixed(166)}},  // Enter
    {53, 53, {kScan, kScan, fixed(149), fixed(164)}},  // slash
    {55, 55, {kScan, kScan, fixed(150), kScan}},       // keypad star
    {59, 68, {kScan, plus(25), plus(35), plus(45)}},   // F1 to F10
    {71, 73, {kScan, kScan, kCtrlPad, kDigit}},        // Home, Up, PgUp
    {74, 74, {kScan, kScan, kCtrlPad, kScan}},         // keypad minus
    {75, 77, {kScan, kScan, kCtrlPad, kDigit}},        // Left, keypad 5, Right
    {78, 78, {kScan, kScan, kCtrlPad, kScan}},         // keypad plus
    {79, 82, {kScan, kScan, kCtrlPad, kDigit}},        // End, Down, PgDn, Ins
    {83, 83, {kScan, kScan, kCtrlPad, fixed(163)}},    // Del
    {87, 87, {fixed(133), fixed(135), fixed(137), fixed(139)}},  // F11
    {88, 88, {fixed(134), fixed(136), fixed(138), fixed(140)}},  // F12
};
// clang-format on

constexpr std::uint8_t kAltBits = 0x03;
constexpr std::uint8_t kCtrlBits = 0x0C;
constexpr std::uint8_t kShiftBit = 0x10;
constexpr std::uint8_t kFirstKeypadScan = 71;

Column column_for(std::uint8_t control_key_state) {
  if (control_key_state & kAltBits) return kAlt;
  if (control_key_state & kCtrlBits) return kCtrl;
  if (control_key_state & kShiftBit) return kShift;
  return kNone;
}

Mapping mapping_for(std::uint8_t scan_code, Column column) {
  for (const Row& row : kRows) {
    if (scan_code >= row.first && scan_code <= row.last) return row.mappings[column];
  }
  return kScan;
}

}  // namespace

std::uint8_t RemapScanCode(std::uint8_t scan_code, std::uint8_t control_key_state) {
  const Mapping mapping = mapping_for(scan_code, column_for(control_key_state));
  switch (mapping.rule) {
    case Rule::kFixed: return mapping.value;
    case Rule::kOrdinary: Keyboard.SpecialKey = false; return mapping.value;
    case Rule::kCtrlKeypad: return CtrlKeypadKeys[scan_code - kFirstKeypadScan];
    case Rule::kScan:
    case Rule::kDigit: break;
  }
  return static_cast<std::uint8_t>(scan_code + mapping.value);
}
