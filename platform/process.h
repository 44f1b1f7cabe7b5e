// Process-wide services: the tick counter, the image the code runs from, and
// the end of the process.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since some fixed point, 32 bits, wrapping.
std::uint32_t GetTickCount();

// Address at which the program's image is loaded, so that a code address
// minus it is its offset into the image.
std::uintptr_t GetModuleHandleA(const char* name);

// The address the image whose handle is module was linked to be loaded at,
// so that a code address minus module plus this is the address the linker
// gave the code: a Windows image's preferred base; 0 for an ELF image,
// whose handle is how far it was moved from its linked addresses.
std::uintptr_t GetLinkedImageBase(std::uintptr_t module);

// The exit path's last step before the process ends, told whether a
// run-time error report was written. Where the console's window closes with
// the program, the report would vanish unread: the backend then shows a
// line saying so and waits for a key. Everywhere else it does nothing.
void HoldConsoleAtExit(bool report_written);

// Puts the console back as the program found it and ends the process.
[[noreturn]] void ExitProcess(std::uint32_t exit_code);

}  // namespace platform
