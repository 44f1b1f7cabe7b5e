# Cross-compiles for 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686).
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DTABLEDRILL_TESTS=OFF
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TABLEDRILL_MINGW_PREFIX i686-w64-mingw32 CACHE STRING "Prefix of the MinGW-w64 tools")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# The SSE unit is probed and given its control word at start-up, and the
# SSE probe's instruction must assemble. Windows keeps the stack at a
# 4-byte boundary only, wherever the system calls into the program (the
# fault filter among them): functions that need more align it themselves.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mincoming-stack-boundary=2")
set(CMAKE_ASM_FLAGS_INIT "-msse2")

# The image stays at the address it was linked for, so the report's
# addresses are those addr2line reads in the file.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--disable-dynamicbase")
