# CPack settings: a Debian package from a release build, and a ZIP archive
# from the Windows cross builds.
#   cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DTABLEDRILL_TESTS=OFF \
#         -DCMAKE_INSTALL_BINDIR=games
#   cmake --build build-package && (cd build-package && cpack -G DEB)
# tools/windows-zip puts every cross build there is into one archive.

# A name and an address, as Debian's Maintainer field and the changelog want.
set(TABLEDRILL_MAINTAINER "tabledrill maintainers <maintainers@tabledrill.example>"
  CACHE STRING "Maintainer named in the packages: Name <address>")
if(NOT TABLEDRILL_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "TABLEDRILL_MAINTAINER must be \"Name <address>\", "
    "not \"${TABLEDRILL_MAINTAINER}\"")
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${TABLEDRILL_MAINTAINER}")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

# Debian: games live in /usr/games, which the package build asks for with
# -DCMAKE_INSTALL_BINDIR=games; the check at packaging time (below) keeps a
# build without it from making a package that puts the drill elsewhere.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The program's debug information goes into tabledrill-dbgsym, beside the
# program, which cpack strips itself (so CPACK_STRIP_FILES stays off); the package's architecture is the one dpkg names for the
# build machine, unless CPACK_DEBIAN_PACKAGE_ARCHITECTURE names another.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/dbgsym-package.cmake)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A drill for pupils, in Russian: it asks how many examples to do, shows each
product of two factors from 2 to 9 in a window in the middle of the screen,
says whether the typed answer is right, and at the end gives the number of
mistakes and a school grade from 5 to 2. It runs in a terminal.")
set(CPACK_TABLEDRILL_BINDIR "${CMAKE_INSTALL_BINDIR}")
# Whether the icon's PNGs are made (dist/CMakeLists.txt), for the check.
include(${CMAKE_CURRENT_LIST_DIR}/icons.cmake)
set(CPACK_TABLEDRILL_RSVG_CONVERT "${TABLEDRILL_RSVG_CONVERT}")

if(WIN32)
  set(CPACK_STRIP_FILES TRUE)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows)
  # The files at the archive's top: Explorer's "Extract all" already puts
  # them in a folder named for the archive, and a folder of the same name
  # inside it would be the same folder twice.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
endif()

# Every file in a package carries the build's one time
# (packaging-checks.cmake hands it to cpack, which writes it for every entry).
set(CPACK_TABLEDRILL_SOURCE_DATE_EPOCH "${TABLEDRILL_SOURCE_DATE_EPOCH}")

set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/packaging-checks.cmake)
include(CPack)
