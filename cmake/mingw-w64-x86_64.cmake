# Cross-compiles for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64).
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTABLEDRILL_TESTS=OFF
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TABLEDRILL_MINGW_PREFIX x86_64-w64-mingw32 CACHE STRING "Prefix of the MinGW-w64 tools")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
