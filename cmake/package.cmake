# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from what `cmake --install` puts in place
# (make package, or `cpack -G DEB` in the build folder).
set(CHAZHAOLAN_MAINTAINER "chazhaolan developers <maintainers@chazhaolan.invalid>" CACHE STRING
    "The package's maintainer, \"Name <address>\"")
set(CHAZHAOLAN_DEB_REVISION 1 CACHE STRING "The Debian revision of the package's version")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "chazhaolan developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CHAZHAOLAN_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CHAZHAOLAN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(CHAZHAOLAN_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CHAZHAOLAN_HOMEPAGE})
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build the HTML of a Taobao shop's search box")
# CPack indents the lines and turns the empty one into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[chazhaolan (查找栏) builds the HTML of a custom search box for a Taobao
shop. From the shop address, sizes, colours and hot words it generates a
keyword input and a submit button, with an optional strip of hot-word links
underneath, floats the box over the shop owner's own banner HTML, shows the
result in a web preview and copies the markup to the clipboard.

The package holds the window, chazhaolan, and the command chazhaolan-gen,
which makes the same texts without a window.]=])
# The libraries come from dpkg-shlibdeps. What the programs need but do not
# link: the web engine's helper process, Qt's Chinese texts and a font with
# Chinese characters.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6webenginecore6-bin, qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk")

# Debian's record of the package version: changelog.Debian.gz in the package's
# documentation folder.
set(CHAZHAOLAN_DEB_VERSION ${PROJECT_VERSION}-${CHAZHAOLAN_DEB_REVISION})
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
               ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
execute_process(
  COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
  OUTPUT_FILE ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND_ERROR_IS_FATAL ANY)
# Only in the package: a plain `cmake --install` leaves it out, CPack installs
# both components into the one package.
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
    ${PROJECT_BINARY_DIR} ${PROJECT_NAME} Unspecified /
    ${PROJECT_BINARY_DIR} ${PROJECT_NAME} debian /)

include(CPack)
