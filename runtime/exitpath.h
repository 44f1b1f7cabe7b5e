// The exit path: finalisation, the run-time error report, the final flush
// and the end of the process.
#pragma once

#include <cstdint>

#include "streams/shortstring.h"
#include "streams/textrec.h"

[[noreturn]] void Halt(std::uint16_t code);
[[noreturn]] void Do_Exit();
void InternalExit();
[[noreturn]] void System_Exit();
void SysFlushStdIO();

ShortString HexStr(const void* address);
ShortString SysBackTraceStr(const void* address);
using BackTraceStrFuncType = ShortString (*)(const void* address);
extern const BackTraceStrFuncType BackTraceStrFunc;
inline constexpr int Max_Frame_Dump = 8;
// The walk starts at frame, the frame of the routine that holds address (the
// error address). Where frames are told by tables rather than by a chain of
// saved frame pointers, the routine is found by that address.
void Dump_Stack(TextRec& stream, void* frame, const void* address = nullptr);
