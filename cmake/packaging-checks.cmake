# Read by cpack for each package it makes, after the settings of
# packaging.cmake: refuses a package whose files would land where that
# system does not look for them, and gives cpack (and the dpkg-deb it runs)
# the build's one time for every file, unless the caller gave one.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND CPACK_TABLEDRILL_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TABLEDRILL_SOURCE_DATE_EPOCH}")
endif()
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_TABLEDRILL_BINDIR STREQUAL "games")
  message(FATAL_ERROR
    "A Debian package puts the drill in /usr/games: configure the build with "
    "-DCMAKE_INSTALL_BINDIR=games (it has \"${CPACK_TABLEDRILL_BINDIR}\").")
endif()
