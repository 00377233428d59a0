# Installing the game like a desktop game.
#
#   cmake --install <build> --prefix P    P/bin/mizzara, the game's files in P/share/mizzara, the menu
#                                         entry, its icon and the AppStream data under P/share
#   cpack -G DEB  (in the build folder)   mizzara_<version>_<arch>.deb, installed under /usr
#
# The game looks for its files in ../share/mizzara beside its own folder, so the two folder names
# below are fixed and not taken from GNUInstallDirs.

set(MIZZARA_APP_ID "com.mizzara.game")
set(MIZZARA_SCREENSHOT_URL "https://mizzara.com/screenshots" CACHE STRING
  "Where the published copies of docs/screenshots/ are, for the AppStream data")

install(TARGETS mizzara RUNTIME DESTINATION bin)
install(DIRECTORY assets/ DESTINATION share/mizzara PATTERN "*.md" EXCLUDE)

configure_file(packaging/${MIZZARA_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${MIZZARA_APP_ID}.metainfo.xml @ONLY)
install(FILES packaging/${MIZZARA_APP_ID}.desktop DESTINATION share/applications)
install(FILES packaging/${MIZZARA_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MIZZARA_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The Debian package. Its dependencies are the runtime packages of the libraries the executable is
# linked with, found by dpkg-shlibdeps, plus the font the game draws its text in.
set(CPACK_PACKAGE_NAME "mizzara")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Mizzara studio")
set(CPACK_PACKAGE_CONTACT "The Mizzara studio <games@mizzara.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: keep the lab safe from the virus")
set(CPACK_PACKAGE_DESCRIPTION "Protect the laboratory staff from viruses and sneezes in short, timed
levels: slide tiles until the red tile reaches the red button, throw a ball to
knock a face-mask box loose and guide it on sliding platforms, cut ropes so a
face shield reaches the worker past saws, fans and spring pads. Made for touch
screens; a mouse works just as well.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://mizzara.com")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Sharing opens the desktop's mail composer through xdg-email.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_SOURCE_GENERATOR "TGZ")
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git/")
include(CPack)

# Installs into a temporary prefix and checks the result as a desktop and a Debian system see it.
# A sanitizer build's executable needs the sanitizer's libraries, which no player has, so only
# plain builds run it.
if(MIZZARA_TESTS AND NOT MIZZARA_SANITIZE)
  add_test(NAME install.DesktopGame COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/check-install.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install.DesktopGame PROPERTIES TIMEOUT 120)
endif()
