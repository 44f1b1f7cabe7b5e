# What both MinGW-w64 toolchain files share; each sets CMAKE_SYSTEM_PROCESSOR
# and TABLEDRILL_MINGW_PREFIX first, and may add flags after.
set(CMAKE_SYSTEM_NAME Windows)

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

# One self-contained .exe: the C++ and GCC run-time libraries linked in, so
# it starts without the MinGW DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
