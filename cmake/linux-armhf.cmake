# Cross-compiles for 32-bit Arm Linux with hardware floating point, ARMv7
# (Debian: g++-arm-linux-gnueabihf; the tests run under qemu-arm from
# qemu-user).
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/linux-armhf.cmake
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TABLEDRILL_LINUX_TRIPLET arm-linux-gnueabihf)
set(TABLEDRILL_QEMU qemu-arm)
set(TABLEDRILL_DEBIAN_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
