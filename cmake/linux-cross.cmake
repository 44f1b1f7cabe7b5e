# What the three Linux cross toolchain files share; each sets
# CMAKE_SYSTEM_PROCESSOR, TABLEDRILL_LINUX_TRIPLET (the prefix of Debian's
# cross tools, also the folder of the target's libraries) and
# TABLEDRILL_QEMU (the qemu-user program that runs the target's code) first.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TABLEDRILL_LINUX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TABLEDRILL_LINUX_TRIPLET}-g++)
set(CMAKE_ASM_COMPILER ${TABLEDRILL_LINUX_TRIPLET}-gcc)

set(CMAKE_FIND_ROOT_PATH /usr/${TABLEDRILL_LINUX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config would name the build machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${TABLEDRILL_LINUX_TRIPLET}/lib/pkgconfig)

# The target's programs run under qemu-user with the target's libraries
# (Debian: qemu-user); ctest and the test discovery go through it. The
# library path keeps the dynamic loader to the cross libraries where the
# build machine has libraries of the same processor of its own (Debian's
# i386 libraries that Wine brings).
find_program(TABLEDRILL_QEMU_PROGRAM ${TABLEDRILL_QEMU})
if(TABLEDRILL_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TABLEDRILL_QEMU_PROGRAM}
    -L /usr/${TABLEDRILL_LINUX_TRIPLET} -E LD_LIBRARY_PATH=/usr/${TABLEDRILL_LINUX_TRIPLET}/lib)
endif()

# The Debian architecture of the package cpack makes.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TABLEDRILL_DEBIAN_ARCH})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS /usr/${TABLEDRILL_LINUX_TRIPLET}/lib)
