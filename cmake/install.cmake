# Installing (cmake --install build --prefix DIR) and the Debian package (cpack -G DEB).
#
# Three components: "game" is in both; "prefix" only in a prefix install (the program in
# bin/, the licence, the fonts when the system lacks them); "deb" only in the package (the
# program in /usr/games, as Debian files games, and the Debian documents).
set(APP_ID org.dodgeroom.DodgeRoom)
set(DODGEROOM_LICENSE MIT)  # SPDX identifier, for the code and the generated content
set(DODGEROOM_MAINTAINER "Dodge Room developers <developers@dodgeroom.example.org>"
    CACHE STRING "The package's maintainer, as \"Name <address>\"")
set(DODGEROOM_HOMEPAGE "https://dodgeroom.example.org/"
    CACHE STRING "The project's web page, named by the package and the AppStream data")
# The screenshots that tools/make_screenshots.sh makes into dist/screenshots/, where the
# release publishes them.
set(DODGEROOM_SCREENSHOT_URL "${DODGEROOM_HOMEPAGE}screenshots/"
    CACHE STRING "Where the AppStream data finds the screenshots of dist/screenshots/")
set(DEBIAN_FONT_DIR /usr/share/fonts/truetype/dejavu)  # what fonts-dejavu-core installs
set(DODGEROOM_GAMES_DIR games)

# The release notes: the newest entry must be this version, and gives the release date.
file(STRINGS ${CMAKE_SOURCE_DIR}/NEWS news_releases REGEX "^[0-9][^ ]* \\([0-9-]+\\)$")
list(GET news_releases 0 news_newest)
string(REGEX REPLACE "^([^ ]+) \\(([0-9-]+)\\)$" "\\1;\\2" news_newest "${news_newest}")
list(GET news_newest 0 news_version)
list(GET news_newest 1 DODGEROOM_RELEASE_DATE)
if(NOT news_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "NEWS: the newest entry is ${news_version}, the project is ${PROJECT_VERSION}")
endif()

# The program finds its content from its own folder, so both places need the same way there.
file(RELATIVE_PATH content_from_games "/${DODGEROOM_GAMES_DIR}" "/${CMAKE_INSTALL_DATADIR}/dodgeroom")
if(NOT content_from_games STREQUAL CONTENT_FROM_BIN)
  message(FATAL_ERROR "${CMAKE_INSTALL_BINDIR} and ${DODGEROOM_GAMES_DIR} must sit at one depth")
endif()

# Made at build time: the manual page from the option table, the changelog from NEWS.
add_executable(make_man_page tools/make_man_page.cpp)
target_compile_options(make_man_page PRIVATE ${WARNINGS})
target_link_libraries(make_man_page PRIVATE game)
set(MAN_PAGE ${CMAKE_BINARY_DIR}/dodgeroom.6)
set(CHANGELOG ${CMAKE_BINARY_DIR}/changelog)
add_custom_command(OUTPUT ${MAN_PAGE}.gz
  COMMAND make_man_page ${PROJECT_VERSION} ${DODGEROOM_RELEASE_DATE} > ${MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DIN=${MAN_PAGE} -P ${CMAKE_SOURCE_DIR}/cmake/gzip.cmake
  DEPENDS make_man_page ${CMAKE_SOURCE_DIR}/cmake/gzip.cmake VERBATIM)
add_custom_command(OUTPUT ${CHANGELOG}.gz
  COMMAND ${CMAKE_COMMAND} -DNEWS=${CMAKE_SOURCE_DIR}/NEWS -DOUT=${CHANGELOG}
          -DPACKAGE=dodgeroom -DMAINTAINER=${DODGEROOM_MAINTAINER}
          -P ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${CHANGELOG} -P ${CMAKE_SOURCE_DIR}/cmake/gzip.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/NEWS ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
          ${CMAKE_SOURCE_DIR}/cmake/gzip.cmake VERBATIM)
add_custom_target(install_documents ALL DEPENDS ${MAN_PAGE}.gz ${CHANGELOG}.gz)
configure_file(${CMAKE_SOURCE_DIR}/dist/${APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)

# Both.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dodgeroom
        COMPONENT game PATTERN fonts EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/${APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        COMPONENT game)
install(FILES ${MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)

# A prefix install.
install(TARGETS dodgeroom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT prefix)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NEWS
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT prefix)
# The system's DejaVu fonts are used where they are; only without them does the prefix get
# the bundled copies. DODGEROOM_SYSTEM_FONT_DIR may name another place at install time.
install(CODE "
  if(NOT DEFINED DODGEROOM_SYSTEM_FONT_DIR)
    set(DODGEROOM_SYSTEM_FONT_DIR \"${DEBIAN_FONT_DIR}\")
  endif()
  if(NOT EXISTS \"\${DODGEROOM_SYSTEM_FONT_DIR}/DejaVuSans.ttf\")
    file(INSTALL \"${CMAKE_SOURCE_DIR}/assets/fonts/\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dodgeroom/fonts\")
  endif()" COMPONENT prefix)

# The Debian package.
install(TARGETS dodgeroom RUNTIME DESTINATION ${DODGEROOM_GAMES_DIR} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${CHANGELOG}.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/dodgeroom COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};dodgeroom;game;/" "${CMAKE_BINARY_DIR};dodgeroom;deb;/")
set(CPACK_PACKAGE_NAME dodgeroom)
set(CPACK_PACKAGE_VENDOR "the Dodge Room developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player 3D dodge-ball game")
# Debian shows the description as it stands: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Dodge the bouncing balls in a closed room: run, sprint, jump, lean \
and duck\nwhile every ball speeds up. Endless play with three difficulty presets and\n\
saved records, and a campaign of seven levels with objectives of their own\n\
(survive, near misses, a glass door to crack and escape through, bots to\n\
catch). First or third person; keyboard and mouse, game controllers or a touch\n\
screen.")
set(CPACK_PACKAGE_CONTACT "${DODGEROOM_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${DODGEROOM_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_RPM_PACKAGE_LICENSE ${DODGEROOM_LICENSE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the program links come from dpkg-shlibdeps. OpenGL is opened at run
# time (through libepoxy and SDL), so its dispatch library is named here, and so are the
# fonts the texts are drawn with; the Mesa drivers and the emoji font (one symbol of the
# texts) are recommended, as other drivers do as well.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, fonts-noto-color-emoji")
include(CPack)
