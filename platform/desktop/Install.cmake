# `make install` (cmake --install): the executable, the generated content beside it under share/,
# where main.cpp looks for it, and the desktop entry with its icon.
include(GNUInstallDirs)
install(TARGETS moonfable RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The contact sheet is for reviewing the generator's pictures, not for players.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/moonfable/assets
        PATTERN contact-sheet.png EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/moonfable.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/moonfable.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
