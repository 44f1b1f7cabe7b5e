// What terminals send for each key, and the key record each key makes:
// virtual-key code, set-1 scan code, character (code page 866) and the
// control-key state bits it implies. The key decoder and its tests both read
// these tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/console_input.h"

namespace platform::keys {

// A lone ESC becomes the Escape key when nothing follows it within this time.
// Long enough for a sequence split by the tty layer, short enough not to be
// felt as a lag.
inline constexpr std::uint32_t kEscapeTimeoutMs = 30;

// The fields of the records one key makes. `state` holds the bits the key
// implies by itself (enhanced, Shift for a shifted character, Ctrl for a
// control byte); modifiers reported alongside are added by the decoder.
struct KeyCode {
  std::uint16_t vk = 0;
  std::uint16_t scan = 0;
  std::uint8_t ch = 0;
  std::uint32_t state = 0;
  constexpr bool operator==(const KeyCode&) const = default;
};

inline constexpr std::uint32_t kE = kEnhancedKey;

// The grey cursor block and the function keys.
inline constexpr KeyCode kUp{38, 72, 0, kE};
inline constexpr KeyCode kDown{40, 80, 0, kE};
inline constexpr KeyCode kRight{39, 77, 0, kE};
inline constexpr KeyCode kLeft{37, 75, 0, kE};
inline constexpr KeyCode kHome{36, 71, 0, kE};
inline constexpr KeyCode kEnd{35, 79, 0, kE};
inline constexpr KeyCode kInsert{45, 82, 0, kE};
inline constexpr KeyCode kDelete{46, 83, 0, kE};
inline constexpr KeyCode kPageUp{33, 73, 0, kE};
inline constexpr KeyCode kPageDown{34, 81, 0, kE};
inline constexpr KeyCode kF1{112, 59, 0, 0};
inline constexpr KeyCode kF2{113, 60, 0, 0};
inline constexpr KeyCode kF3{114, 61, 0, 0};
inline constexpr KeyCode kF4{115, 62, 0, 0};
inline constexpr KeyCode kF5{116, 63, 0, 0};
inline constexpr KeyCode kF6{117, 64, 0, 0};
inline constexpr KeyCode kF7{118, 65, 0, 0};
inline constexpr KeyCode kF8{119, 66, 0, 0};
inline constexpr KeyCode kF9{120, 67, 0, 0};
inline constexpr KeyCode kF10{121, 68, 0, 0};
inline constexpr KeyCode kF11{122, 87, 0, 0};
inline constexpr KeyCode kF12{123, 88, 0, 0};

inline constexpr KeyCode kBackspace{8, 14, 8, 0};
inline constexpr KeyCode kTab{9, 15, 9, 0};
inline constexpr KeyCode kShiftTab{9, 15, 9, kShiftPressed};
inline constexpr KeyCode kEnter{13, 28, 13, 0};
inline constexpr KeyCode kEscape{27, 1, 27, 0};
inline constexpr KeyCode kSpace{32, 57, 32, 0};

// The numeric keypad. Digits as with Num Lock on; `kKeypadClear` is keypad 5
// with Num Lock off. The Num Lock-off forms of the other keys share the grey
// block's codes but lack the enhanced bit.
// clang-format off
inline constexpr std::array<KeyCode, 10> kKeypadDigits = {{
    {96, 82, '0', 0}, {97, 79, '1', 0}, {98, 80, '2', 0}, {99, 81, '3', 0},
    {100, 75, '4', 0}, {101, 76, '5', 0}, {102, 77, '6', 0}, {103, 71, '7', 0},
    {104, 72, '8', 0}, {105, 73, '9', 0},
}};
// clang-format on
inline constexpr KeyCode kKeypadStar{106, 55, '*', 0};
inline constexpr KeyCode kKeypadPlus{107, 78, '+', 0};
inline constexpr KeyCode kKeypadMinus{109, 74, '-', 0};
inline constexpr KeyCode kKeypadPoint{110, 83, '.', 0};
inline constexpr KeyCode kKeypadComma{108, 83, ',', 0};
inline constexpr KeyCode kKeypadSlash{111, 53, '/', kE};
inline constexpr KeyCode kKeypadEnter{13, 28, 13, kE};
inline constexpr KeyCode kKeypadEqual{187, 13, '=', 0};
inline constexpr KeyCode kKeypadClear{12, 76, 0, 0};

struct FinalKey {
  char final;
  KeyCode key;
};

struct NumberKey {
  int number;
  KeyCode key;
};

// CSI [1;m] X. E and G are keypad 5 with Num Lock off (xterm, Linux VT);
// lower-case a..d are rxvt's Shift+arrows.
// clang-format off
inline constexpr FinalKey kCsiLetterKeys[] = {
    {'A', kUp},   {'B', kDown}, {'C', kRight}, {'D', kLeft},
    {'H', kHome}, {'F', kEnd},  {'E', kKeypadClear}, {'G', kKeypadClear},
    {'P', kF1},   {'Q', kF2},   {'R', kF3},    {'S', kF4},
    {'Z', kShiftTab},
    {'a', {38, 72, 0, kE | kShiftPressed}}, {'b', {40, 80, 0, kE | kShiftPressed}},
    {'c', {39, 77, 0, kE | kShiftPressed}}, {'d', {37, 75, 0, kE | kShiftPressed}},
};
// clang-format on

// CSI n [;m] ~ (also rxvt's CSI n $ / ^ / @). 1/4 are the VT220 and Linux
// VT Home/End, 7/8 rxvt's; 25..34 are what a VT220 and the Linux VT send for
// Shift+F3..F10; 57427 is the keypad's middle key in the kitty protocol.
// clang-format off
inline constexpr NumberKey kCsiTildeKeys[] = {
    {1, kHome},   {2, kInsert}, {3, kDelete}, {4, kEnd},  {5, kPageUp},
    {6, kPageDown}, {7, kHome}, {8, kEnd},    {11, kF1},  {12, kF2},
    {13, kF3},    {14, kF4},    {15, kF5},    {17, kF6},  {18, kF7},
    {19, kF8},    {20, kF9},    {21, kF10},   {23, kF11}, {24, kF12},
    {25, {114, 61, 0, kShiftPressed}}, {26, {115, 62, 0, kShiftPressed}},
    {28, {116, 63, 0, kShiftPressed}}, {29, {117, 64, 0, kShiftPressed}},
    {31, {118, 65, 0, kShiftPressed}}, {32, {119, 66, 0, kShiftPressed}},
    {33, {120, 67, 0, kShiftPressed}}, {34, {121, 68, 0, kShiftPressed}},
    {57427, kKeypadClear},
};
// clang-format on

// SS3 [params] X: cursor keys in DECCKM, F1..F4, the application keypad
// (p..y digits, j * k + l , m - n . o / M Enter X =), rxvt's Ctrl+arrows.
// clang-format off
inline constexpr FinalKey kSs3Keys[] = {
    {'A', kUp},   {'B', kDown}, {'C', kRight}, {'D', kLeft},
    {'H', kHome}, {'F', kEnd},  {'E', kKeypadClear},
    {'P', kF1},   {'Q', kF2},   {'R', kF3},    {'S', kF4},
    {'p', kKeypadDigits[0]}, {'q', kKeypadDigits[1]}, {'r', kKeypadDigits[2]},
    {'s', kKeypadDigits[3]}, {'t', kKeypadDigits[4]}, {'u', kKeypadDigits[5]},
    {'v', kKeypadDigits[6]}, {'w', kKeypadDigits[7]}, {'x', kKeypadDigits[8]},
    {'y', kKeypadDigits[9]},
    {'j', kKeypadStar}, {'k', kKeypadPlus}, {'l', kKeypadComma}, {'m', kKeypadMinus},
    {'n', kKeypadPoint}, {'o', kKeypadSlash}, {'M', kKeypadEnter}, {'X', kKeypadEqual},
    {'a', {38, 72, 0, kE | kLeftCtrlPressed}}, {'b', {40, 80, 0, kE | kLeftCtrlPressed}},
    {'c', {39, 77, 0, kE | kLeftCtrlPressed}}, {'d', {37, 75, 0, kE | kLeftCtrlPressed}},
};
// clang-format on

// The Linux VT's F1..F5: CSI [ A .. CSI [ E.
// clang-format off
inline constexpr FinalKey kLinuxConsoleKeys[] = {
    {'A', kF1}, {'B', kF2}, {'C', kF3}, {'D', kF4}, {'E', kF5},
};
// clang-format on

// kitty keyboard protocol: functional key codes of the CSI code u form.
// clang-format off
inline constexpr NumberKey kKittyKeys[] = {
    {27, kEscape}, {13, kEnter}, {9, kTab}, {127, kBackspace},
    {57358, {20, 58, 0, 0}},    // Caps Lock
    {57359, {145, 70, 0, 0}},   // Scroll Lock
    {57360, {144, 69, 0, kE}},  // Num Lock
    {57361, {44, 55, 0, kE}},   // Print Screen
    {57362, {19, 69, 0, 0}},    // Pause
    {57363, {93, 93, 0, kE}},   // Menu
    {57399, kKeypadDigits[0]}, {57400, kKeypadDigits[1]}, {57401, kKeypadDigits[2]},
    {57402, kKeypadDigits[3]}, {57403, kKeypadDigits[4]}, {57404, kKeypadDigits[5]},
    {57405, kKeypadDigits[6]}, {57406, kKeypadDigits[7]}, {57407, kKeypadDigits[8]},
    {57408, kKeypadDigits[9]},
    {57409, kKeypadPoint}, {57410, kKeypadSlash}, {57411, kKeypadStar},
    {57412, kKeypadMinus}, {57413, kKeypadPlus}, {57414, kKeypadEnter},
    {57415, kKeypadEqual}, {57416, kKeypadComma},
    // Num Lock off: the grey block's codes without the enhanced bit.
    {57417, {37, 75, 0, 0}}, {57418, {39, 77, 0, 0}}, {57419, {38, 72, 0, 0}},
    {57420, {40, 80, 0, 0}}, {57421, {33, 73, 0, 0}}, {57422, {34, 81, 0, 0}},
    {57423, {36, 71, 0, 0}}, {57424, {35, 79, 0, 0}}, {57425, {45, 82, 0, 0}},
    {57426, {46, 83, 0, 0}}, {57427, kKeypadClear},
};
// clang-format on

// Which physical modifier keys are held, as the decoder tracks them from the
// kitty protocol's reports of the modifier keys themselves.
inline constexpr unsigned kHeldLeftShift = 1;
inline constexpr unsigned kHeldRightShift = 2;
inline constexpr unsigned kHeldLeftCtrl = 4;
inline constexpr unsigned kHeldRightCtrl = 8;
inline constexpr unsigned kHeldLeftAlt = 16;
inline constexpr unsigned kHeldRightAlt = 32;
inline constexpr unsigned kHeldAltGr = 64;

struct ModifierKey {
  int code;
  KeyCode key;
  unsigned held;
};

// kitty: the modifier keys themselves (reported with "all keys as escape
// codes"). AltGr is reported by a console as right Alt with left Ctrl.
// clang-format off
inline constexpr ModifierKey kKittyModifierKeys[] = {
    {57441, {16, 42, 0, 0}, kHeldLeftShift},
    {57447, {16, 54, 0, 0}, kHeldRightShift},
    {57442, {17, 29, 0, 0}, kHeldLeftCtrl},
    {57448, {17, 29, 0, kE}, kHeldRightCtrl},
    {57443, {18, 56, 0, 0}, kHeldLeftAlt},
    {57449, {18, 56, 0, kE}, kHeldRightAlt},
    {57453, {18, 56, 0, kE}, kHeldAltGr},
    {57444, {91, 91, 0, kE}, 0},  // left Super (Windows key)
    {57450, {92, 92, 0, kE}, 0},  // right Super
};
// clang-format on

// Modifier parameter bits (value - 1) of xterm and the kitty protocol.
inline constexpr unsigned kModShift = 1;
inline constexpr unsigned kModAlt = 2;
inline constexpr unsigned kModCtrl = 4;
inline constexpr unsigned kModCapsLock = 64;
inline constexpr unsigned kModNumLock = 128;

// Single control bytes 0x00..0x1F. ESC's entry is the Escape key once the
// timeout has decided it; BS is Backspace, as DECBKM and some terminals send it.
// LF is Enter: a terminal sends it for Ctrl+J, which shells and line editors
// take as Enter, and alacritty for the keypad's Enter. Ctrl+Enter reaches
// the program only where the terminal tells it apart (the kitty protocol,
// modifyOtherKeys), and there it keeps a console's character 10.
// clang-format off
inline constexpr std::array<KeyCode, 32> kControlBytes = {{
    {32, 57, 0, kLeftCtrlPressed},  // Ctrl+Space / Ctrl+@
    {65, 30, 1, kLeftCtrlPressed},  {66, 48, 2, kLeftCtrlPressed},
    {67, 46, 3, kLeftCtrlPressed},  {68, 32, 4, kLeftCtrlPressed},
    {69, 18, 5, kLeftCtrlPressed},  {70, 33, 6, kLeftCtrlPressed},
    {71, 34, 7, kLeftCtrlPressed},  kBackspace,
    kTab,                           kEnter,
    {75, 37, 11, kLeftCtrlPressed}, {76, 38, 12, kLeftCtrlPressed},
    kEnter,                         {78, 49, 14, kLeftCtrlPressed},
    {79, 24, 15, kLeftCtrlPressed}, {80, 25, 16, kLeftCtrlPressed},
    {81, 16, 17, kLeftCtrlPressed}, {82, 19, 18, kLeftCtrlPressed},
    {83, 31, 19, kLeftCtrlPressed}, {84, 20, 20, kLeftCtrlPressed},
    {85, 22, 21, kLeftCtrlPressed}, {86, 47, 22, kLeftCtrlPressed},
    {87, 17, 23, kLeftCtrlPressed}, {88, 45, 24, kLeftCtrlPressed},
    {89, 21, 25, kLeftCtrlPressed}, {90, 44, 26, kLeftCtrlPressed},
    kEscape,
    {220, 43, 28, kLeftCtrlPressed},                  // Ctrl+Backslash
    {221, 27, 29, kLeftCtrlPressed},                  // Ctrl+]
    {54, 7, 30, kLeftCtrlPressed | kShiftPressed},    // Ctrl+^
    {189, 12, 31, kLeftCtrlPressed | kShiftPressed},  // Ctrl+_
}};
// clang-format on

// A key of the US layout: the character without and with Shift.
struct UsKey {
  char base;
  char shifted;
  std::uint16_t vk;
  std::uint16_t scan;
};

// clang-format off
inline constexpr UsKey kUsKeys[] = {
    {'a', 'A', 65, 30}, {'b', 'B', 66, 48}, {'c', 'C', 67, 46}, {'d', 'D', 68, 32},
    {'e', 'E', 69, 18}, {'f', 'F', 70, 33}, {'g', 'G', 71, 34}, {'h', 'H', 72, 35},
    {'i', 'I', 73, 23}, {'j', 'J', 74, 36}, {'k', 'K', 75, 37}, {'l', 'L', 76, 38},
    {'m', 'M', 77, 50}, {'n', 'N', 78, 49}, {'o', 'O', 79, 24}, {'p', 'P', 80, 25},
    {'q', 'Q', 81, 16}, {'r', 'R', 82, 19}, {'s', 'S', 83, 31}, {'t', 'T', 84, 20},
    {'u', 'U', 85, 22}, {'v', 'V', 86, 47}, {'w', 'W', 87, 17}, {'x', 'X', 88, 45},
    {'y', 'Y', 89, 21}, {'z', 'Z', 90, 44},
    {'1', '!', 49, 2},  {'2', '@', 50, 3},  {'3', '#', 51, 4},  {'4', '$', 52, 5},
    {'5', '%', 53, 6},  {'6', '^', 54, 7},  {'7', '&', 55, 8},  {'8', '*', 56, 9},
    {'9', '(', 57, 10}, {'0', ')', 48, 11}, {'-', '_', 189, 12}, {'=', '+', 187, 13},
    {'[', '{', 219, 26}, {']', '}', 221, 27}, {'\\', '|', 220, 43},
    {';', ':', 186, 39}, {'\'', '"', 222, 40}, {'`', '~', 192, 41},
    {',', '<', 188, 51}, {'.', '>', 190, 52}, {'/', '?', 191, 53},
    {' ', ' ', 32, 57},
};
// clang-format on

// The Russian (JCUKEN) layout: which US key each Cyrillic letter sits on,
// so that a typed letter gets the virtual-key and scan code of its key.
struct CyrillicKey {
  char32_t lower;
  char32_t upper;
  char base;
};

// clang-format off
inline constexpr CyrillicKey kRussianKeys[] = {
    {U'й', U'Й', 'q'}, {U'ц', U'Ц', 'w'}, {U'у', U'У', 'e'}, {U'к', U'К', 'r'},
    {U'е', U'Е', 't'}, {U'н', U'Н', 'y'}, {U'г', U'Г', 'u'}, {U'ш', U'Ш', 'i'},
    {U'щ', U'Щ', 'o'}, {U'з', U'З', 'p'}, {U'х', U'Х', '['}, {U'ъ', U'Ъ', ']'},
    {U'ф', U'Ф', 'a'}, {U'ы', U'Ы', 's'}, {U'в', U'В', 'd'}, {U'а', U'А', 'f'},
    {U'п', U'П', 'g'}, {U'р', U'Р', 'h'}, {U'о', U'О', 'j'}, {U'л', U'Л', 'k'},
    {U'д', U'Д', 'l'}, {U'ж', U'Ж', ';'}, {U'э', U'Э', '\''}, {U'я', U'Я', 'z'},
    {U'ч', U'Ч', 'x'}, {U'с', U'С', 'c'}, {U'м', U'М', 'v'}, {U'и', U'И', 'b'},
    {U'т', U'Т', 'n'}, {U'ь', U'Ь', 'm'}, {U'б', U'Б', ','}, {U'ю', U'Ю', '.'},
    {U'ё', U'Ё', '`'},
};
// clang-format on

// Lookups; nullptr when the table has no entry.
const KeyCode* find_final(std::span<const FinalKey> table, char final);
const KeyCode* find_number(std::span<const NumberKey> table, int number);
const ModifierKey* find_modifier(int code);
const UsKey* find_us_key(char32_t ch);  // by its base or shifted character
const CyrillicKey* find_cyrillic(char32_t ch);

// The key a printable ASCII character is typed with, Shift included for a
// shifted character.
KeyCode ascii_key(std::uint8_t ch);

// The key record of a press (`down`) or release of the key.
constexpr InputRecord key_record(const KeyCode& key, bool down, std::uint32_t extra_state = 0) {
  return InputRecord{kKeyEvent, KeyEventRecord{down ? 1 : 0, 1, key.vk, key.scan, key.ch,
                                               key.state | extra_state}};
}

}  // namespace platform::keys
