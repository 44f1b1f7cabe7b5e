// Text streams: the stream record, the standard streams, the pending I/O
// result and the operations of write and read statements.
#pragma once

#include <cstdint>

#include "streams/shortstring.h"

struct TextRec;

// A driver function; its result is never looked at.
using TextFunc = std::int16_t (*)(TextRec& t);

inline constexpr std::int32_t fmClosed = 0xD7B0;
inline constexpr std::int32_t fmInput = 0xD7B1;
inline constexpr std::int32_t fmOutput = 0xD7B2;
inline constexpr std::int32_t fmInOut = 0xD7B3;

inline constexpr std::int32_t kTextBufSize = 256;

struct TextRec {
  std::uint32_t Handle;
  std::int32_t Mode;
  std::int32_t BufSize;
  std::int32_t BufPos;
  std::int32_t BufEnd;
  std::uint8_t* BufPtr;
  TextFunc OpenFunc;
  TextFunc InOutFunc;
  TextFunc FlushFunc;
  TextFunc CloseFunc;
  std::uint8_t UserData[32];
  char Name[256];
  std::uint8_t LineEnd[4];  // length byte, then up to 3 characters
  std::uint8_t Buffer[kTextBufSize];
};

inline constexpr std::uint32_t UnusedHandle = 0xFFFFFFFFu;

// The text streams' state: the pending I/O result, the settings, the
// standard handles and the five standard streams. Tests put it back with
// `Text = {}`.
struct TextState {
  std::uint16_t InOutRes = 0;  // pending I/O result; 0 means none
  std::uint32_t Errno = 0;     // last operating-system error number, consumed by Errno2InOutRes

  // Settings: nothing in the program changes them.
  bool CtrlZMarksEOF = true;
  std::int32_t DefaultTextLineBreakStyle = 1;

  std::uint32_t StdInputHandle = 0;
  std::uint32_t StdOutputHandle = 0;
  std::uint32_t StdErrorHandle = 0;

  TextRec Input{};
  TextRec Output{};
  TextRec ErrOutput{};
  TextRec StdOut{};
  TextRec StdErr{};
};
extern TextState Text;

TextRec& get_input();
TextRec& get_output();

// Binding, opening, closing.
void Assign(TextRec& t, const ShortString& name);
void Reset(TextRec& t);
void Rewrite(TextRec& t);
void OpenText(TextRec& t, std::int32_t mode);
void Close(TextRec& t);
void Flush(TextRec& t);
void OpenStdIO(TextRec& t, std::int32_t mode, std::uint32_t handle);
void SysInitStdIO();

// Default file driver.
std::int16_t FileOpenFunc(TextRec& t);
std::int16_t FileReadFunc(TextRec& t);
std::int16_t FileWriteFunc(TextRec& t);
std::int16_t FileCloseFunc(TextRec& t);

// Primitives on handles.
std::uint32_t Do_Read(std::uint32_t handle, void* buffer, std::uint32_t count);
std::uint32_t Do_Write(std::uint32_t handle, const void* buffer, std::uint32_t count);
bool Do_IsDevice(std::uint32_t handle);
void Do_Close(std::uint32_t handle);
void Errno2InOutRes();

// Write statements.
void write_text_shortstr(std::int32_t width, TextRec& t, const ShortString& s);
void write_text_sint(std::int32_t width, TextRec& t, std::int32_t value);
void write_text_uint(std::int32_t width, TextRec& t, std::uint32_t value);
void write_text_char(std::int32_t width, TextRec& t, std::uint8_t c);
void write_end(TextRec& t);
void writeln_end(TextRec& t);
void WriteBuffer(TextRec& t, const std::uint8_t* bytes, std::int32_t count);
void WriteBlanks(TextRec& t, std::int32_t count);

// Read statements.
void read_text_sint(TextRec& t, std::int32_t& value);
void readln_end(TextRec& t);
bool CheckRead(TextRec& t);
bool NextChar(TextRec& t, ShortString& s, std::int32_t limit);
bool IgnoreSpaces(TextRec& t);
void ReadNumeric(TextRec& t, ShortString& s, std::int32_t limit);
