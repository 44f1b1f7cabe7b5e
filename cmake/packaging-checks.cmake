# Read by cpack for each package it makes, after the settings of
# packaging.cmake: refuses a package whose files would land where that
# system does not look for them.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_TABLEDRILL_BINDIR STREQUAL "games")
  message(FATAL_ERROR
    "A Debian package puts the drill in /usr/games: configure the build with "
    "-DCMAKE_INSTALL_BINDIR=games (it has \"${CPACK_TABLEDRILL_BINDIR}\").")
endif()
