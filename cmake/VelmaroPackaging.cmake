# The Debian package: "cpack -G DEB" in the build folder. Its dependencies come from
# dpkg-shlibdeps, which reads them off the programs' libraries; the Qt plugins that are loaded at
# run time and so cannot be read off are named here.
set(CPACK_PACKAGE_NAME velmaro)
set(CPACK_PACKAGE_VENDOR "The Velmaro developers")
set(CPACK_PACKAGE_CONTACT "The Velmaro developers <velmaro@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keep the records of your dogs")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmaro keeps one file for each of your dogs: its basic data, dam and sire, breedings,\n"
    "vaccinations and health checks, and notes. Records can be exported as web pages and records\n"
    "of the previous version converted. velmaro-cli works on records from scripts.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${VELMARO_WEBSITE})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugin that draws the windows on X11 and Wayland desktops.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils")

set(CPACK_GENERATOR DEB)
include(CPack)
