// The guard of the report's frame walk: while it is set, a run-time error
// (a fault while a frame is read) ends the walk instead of the program.
#pragma once

#include <csetjmp>

extern std::jmp_buf* frame_walk_guard;
