# Cross-compiles for 32-bit x86 Linux (Debian: g++-i686-linux-gnu; the tests
# run under qemu-i386 from qemu-user).
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TABLEDRILL_LINUX_TRIPLET i686-linux-gnu)
set(TABLEDRILL_QEMU qemu-i386)
set(TABLEDRILL_DEBIAN_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
