// Console screen buffer: the calls the console driver's output side makes.
// Every call takes the console output handle; a handle that is not the
// console makes the call fail (false) and change nothing.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

bool GetConsoleScreenBufferInfo(Handle h, ScreenBufferInfo* info);
bool SetConsoleCursorPosition(Handle h, Coord pos);
bool FillConsoleOutputAttribute(Handle h, std::uint16_t attr, std::uint32_t count, Coord first,
                                std::uint32_t* written);
bool FillConsoleOutputCharacterA(Handle h, char ch, std::uint32_t count, Coord first,
                                 std::uint32_t* written);
// The bytes are shown as the characters the console's output code page gives them.
bool WriteConsoleOutputCharacterA(Handle h, const char* chars, std::uint32_t count, Coord first,
                                  std::uint32_t* written);
bool WriteConsoleOutputAttribute(Handle h, const std::uint16_t* attrs, std::uint32_t count,
                                 Coord first, std::uint32_t* written);
// Moves the contents of scroll (clipped to clip, when given) so that its
// top-left lands on dest; uncovered cells inside clip take fill.
bool ScrollConsoleScreenBufferA(Handle h, const SmallRect* scroll, const SmallRect* clip,
                                Coord dest, const CharInfo* fill);

std::uint32_t GetConsoleOutputCP();
bool SetConsoleOutputCP(std::uint32_t code_page);
// The system's ANSI code page.
std::uint32_t GetACP();

}  // namespace platform
