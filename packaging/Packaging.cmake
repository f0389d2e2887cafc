# How the game installs (`cmake --install`) and packs (`make package`: a .deb through CPack).
# The installed tree is the usual one for a desktop game:
#   games/lanesplit                                 the game and its commands
#   share/lanesplit/                                the data assets (resources/)
#   share/applications/lanesplit.desktop            the menu entry
#   share/icons/hicolor/NxN/apps/lanesplit.png      the icon, drawn by `lanesplit icon`
#   share/man/man6/lanesplit.6.gz                   the manual page
#   share/doc/lanesplit/                            copyright and changelog
set(PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS lanesplit RUNTIME DESTINATION ${LANESPLIT_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${LANESPLIT_INSTALL_RESOURCE_DIR})
install(FILES ${PACKAGING_DIR}/lanesplit.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon theme, drawn by the game's own code from the binary just built.
set(ICON_THEME ${PACKAGING_OUT}/hicolor)
set(ICON_FILES "")
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND ICON_FILES ${ICON_THEME}/${size}x${size}/apps/lanesplit.png)
endforeach()
add_custom_command(OUTPUT ${ICON_FILES}
  COMMAND lanesplit icon ${ICON_THEME}
  DEPENDS lanesplit
  COMMENT "Drawing the icon theme")
install(DIRECTORY ${ICON_THEME} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Debian keeps manual pages and changelogs compressed, with no time stamp in the gzip header
# (-n), so the same sources give the same package.
configure_file(${PACKAGING_DIR}/lanesplit.6.in ${PACKAGING_OUT}/lanesplit.6 @ONLY)
add_custom_command(OUTPUT ${PACKAGING_OUT}/lanesplit.6.gz ${PACKAGING_OUT}/changelog.gz
  COMMAND gzip -9nc ${PACKAGING_OUT}/lanesplit.6 > ${PACKAGING_OUT}/lanesplit.6.gz
  COMMAND gzip -9nc ${PACKAGING_DIR}/changelog > ${PACKAGING_OUT}/changelog.gz
  DEPENDS ${PACKAGING_OUT}/lanesplit.6 ${PACKAGING_DIR}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(lanesplit_packaging ALL
  DEPENDS ${ICON_FILES} ${PACKAGING_OUT}/lanesplit.6.gz ${PACKAGING_OUT}/changelog.gz)
install(FILES ${PACKAGING_OUT}/lanesplit.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PACKAGING_DIR}/copyright ${PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- the .deb ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lanesplit)
set(CPACK_PACKAGE_VENDOR "The Lanesplit developers")
set(CPACK_PACKAGE_CONTACT "Lanesplit developers <lanesplit@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "motorbike traffic game")
set(CPACK_PACKAGE_DESCRIPTION
    "Ride an endless multi-lane road full of traffic, thread the gaps, score near
misses, pull wheelies and stay off the road edge. Played with the keyboard, the
mouse, a touch screen or a game controller; every picture and sound is made by
the game's own code.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The linked libraries come from dpkg-shlibdeps; what is only opened at run time is named here:
# the GL ES and EGL libraries that libepoxy loads, and the interface's font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
