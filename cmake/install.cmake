# Installing (cmake --install build --prefix DIR) and the Debian package (cpack -G DEB).
set(APP_ID org.dodgeroom.DodgeRoom)
set(DODGEROOM_RELEASE_DATE 2026-12-30)

install(TARGETS dodgeroom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dodgeroom)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/dist/${APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_PACKAGE_NAME dodgeroom)
set(CPACK_PACKAGE_VENDOR "Dodge Room developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player 3D dodge-ball game")
set(CPACK_PACKAGE_DESCRIPTION "Dodge the bouncing balls in a closed room: run, sprint, jump, \
lean and duck while every ball speeds up. Endless play with saved records and a campaign of \
seven levels.")
set(CPACK_PACKAGE_CONTACT "Dodge Room developers <dodgeroom@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the program links come from dpkg-shlibdeps. OpenGL is opened at run
# time (through libepoxy and SDL), so its dispatch library is named here; the Mesa drivers
# and the emoji font (one symbol of the texts) are recommended, as other drivers do as well.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, fonts-noto-color-emoji")
include(CPack)
