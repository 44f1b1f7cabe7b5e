# Cross-compiles for 64-bit Arm Linux (Debian: g++-aarch64-linux-gnu; the
# tests run under qemu-aarch64 from qemu-user).
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-aarch64.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TABLEDRILL_LINUX_TRIPLET aarch64-linux-gnu)
set(TABLEDRILL_QEMU qemu-aarch64)
set(TABLEDRILL_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
