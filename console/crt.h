// The console driver: active text window, text attribute, write position,
// and the driver functions that bind a text stream to the console.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "streams/shortstring.h"
#include "streams/textrec.h"

using TCrtCoord = std::uint8_t;

// The code page the program's texts are stored in; the console shows them
// through it while the driver writes or echoes.
inline constexpr std::uint32_t kTextCodePage = platform::kCodePage866;

// The colour numbers of the console's 16-colour palette: 8 x intensity +
// 4 x red + 2 x green + 1 x blue. A background takes only 0 to 7.
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kCyan = 3;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kMagenta = 5;
inline constexpr std::uint8_t kBrown = 6;
inline constexpr std::uint8_t kLightGray = 7;
inline constexpr std::uint8_t kDarkGray = 8;
inline constexpr std::uint8_t kLightBlue = 9;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kLightCyan = 11;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kLightMagenta = 13;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;

// The console driver's state. Tests put it back with `Crt = {}`.
struct CrtState {
  std::uint8_t TextAttr = kLightGray;  // on black, until the console's own colours are read
  // The active window's corners, inclusive, as screen cells.
  std::uint32_t WindMinX = 0;
  std::uint32_t WindMinY = 0;
  std::uint32_t WindMaxX = 0;
  std::uint32_t WindMaxY = 0;
  // The write position as the driver last left it.
  std::uint32_t CurrX = 0;
  std::uint32_t CurrY = 0;
};
extern CrtState Crt;

std::uint32_t GetScreenWidth();
std::uint32_t GetScreenHeight();
void GetScreenCursor(std::uint32_t& x, std::uint32_t& y);
void SetScreenCursor(std::uint32_t x, std::uint32_t y);

void TextBackground(std::uint8_t color);
void GotoXY(TCrtCoord x, TCrtCoord y);
void GotoXY32(std::uint32_t x, std::uint32_t y);
void Window(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2);
void Window32(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2);
void ClrScr();

void WriteChar(std::uint8_t c);
void WriteStr(const ShortString& s);
void RemoveLine(std::uint32_t line);

void AssignCrt(TextRec& t);
std::int16_t CrtOpen(TextRec& t);
std::int16_t CrtWrite(TextRec& t);
std::int16_t CrtClose(TextRec& t);

// The driver's initialisation: the last entry of the module table.
void InitCrt();
