# How the game installs (`cmake --install`) and packs (`make package`: a .deb through CPack).
# The installed tree is the usual one for a desktop game:
#   bin/lanesplit                                   the game and its commands
#   share/lanesplit/                                the data assets (resources/)
install(TARGETS lanesplit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${LANESPLIT_INSTALL_RESOURCE_DIR})
