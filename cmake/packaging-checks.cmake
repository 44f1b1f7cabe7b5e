# Read by cpack for each package it makes, after the settings of
# packaging.cmake: refuses a package whose files would land where that
# system does not look for them or that lacks the rendered icons, and gives
# cpack (and the dpkg-deb it runs) the build's one time for every file,
# unless the caller gave one.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND CPACK_TABLEDRILL_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TABLEDRILL_SOURCE_DATE_EPOCH}")
endif()
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_TABLEDRILL_BINDIR STREQUAL "games")
  message(FATAL_ERROR
    "A Debian package puts the drill in /usr/games: configure the build with "
    "-DCMAKE_INSTALL_BINDIR=games (it has \"${CPACK_TABLEDRILL_BINDIR}\").")
endif()
# The menu entry's icon at every size the desktops ask for: a build
# configured without rsvg-convert has only its drawing.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_TABLEDRILL_RSVG_CONVERT)
  message(FATAL_ERROR
    "A Debian package carries the icon's PNGs: install rsvg-convert (Debian: librsvg2-bin) "
    "and configure the build again.")
endif()
