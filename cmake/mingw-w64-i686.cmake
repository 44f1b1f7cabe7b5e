# Cross-compiles for 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686).
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DTABLEDRILL_TESTS=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TABLEDRILL_MINGW_PREFIX i686-w64-mingw32 CACHE STRING "Prefix of the MinGW-w64 tools")
# The win32 thread model needs no winpthread DLL at run time; the program
# starts no thread, so nothing of the posix model is missing.
set(TABLEDRILL_MINGW_SUFFIX "" CACHE STRING "Suffix of the compiler names, e.g. -posix")

set(CMAKE_C_COMPILER ${TABLEDRILL_MINGW_PREFIX}-gcc${TABLEDRILL_MINGW_SUFFIX})
set(CMAKE_CXX_COMPILER ${TABLEDRILL_MINGW_PREFIX}-g++${TABLEDRILL_MINGW_SUFFIX})
set(CMAKE_ASM_COMPILER ${TABLEDRILL_MINGW_PREFIX}-gcc${TABLEDRILL_MINGW_SUFFIX})
set(CMAKE_RC_COMPILER ${TABLEDRILL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TABLEDRILL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The SSE unit is probed and given its control word at start-up, and the
# SSE probe's instruction must assemble. Windows keeps the stack at a
# 4-byte boundary only, wherever the system calls into the program (the
# fault filter among them): functions that need more align it themselves.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mincoming-stack-boundary=2")
set(CMAKE_ASM_FLAGS_INIT "-msse2")

# One self-contained .exe: the C++ and GCC run-time libraries linked in, so
# it starts without the MinGW DLLs beside it. The image stays at the address
# it was linked for, so the report's addresses are those addr2line reads in
# the file.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--disable-dynamicbase")
