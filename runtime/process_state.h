// What the entry and the system initialisation record about the process.
#pragma once

#include <cstddef>
#include <cstdint>

extern const void* stack_top;     // the frame of the process entry
extern const void* stack_bottom;  // lowest address the main stack may reach
extern std::size_t stack_length;  // bytes reserved for the main stack
extern std::uintptr_t main_instance;
extern std::uint16_t cmd_show;  // window-show value from the start-up information
extern bool is_console;
