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

extern std::uint8_t TextAttr;
extern std::uint32_t WindMinX;
extern std::uint32_t WindMinY;
extern std::uint32_t WindMaxX;
extern std::uint32_t WindMaxY;
extern std::uint32_t CurrX;
extern std::uint32_t CurrY;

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

// Puts the driver state back to its start values (for tests).
void reset_crt_state();
