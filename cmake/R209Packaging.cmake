# The Debian package: `cpack -G DEB` in the build folder, after the build.
# Its dependencies are what dpkg-shlibdeps finds in the binaries plus what
# they load or use at run time without linking it: the SQLite driver of Qt
# SQL, the platform plug-ins for a display, and the font that stands for Arial.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME r209)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "R209")
set(CPACK_PACKAGE_CONTACT "R209 <r209@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "R209 - Rastreabilidade Expedição: plug-in de relatório e ferramenta r209")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2")
include(CPack)
