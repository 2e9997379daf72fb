# The Debian package of the six programs: `cpack -G DEB` in a configured and built tree, or
# `cmake --workflow --preset package`. Binaries are stripped, the dependencies come from
# dpkg-shlibdeps, and the files under share are those installed by the top CMakeLists.txt.

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The console programs authors")
set(CPACK_PACKAGE_CONTACT "${RELEASE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "six small console programs with fixed dialogues")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Each program runs one short, fixed dialogue on a text console and ends.\n"
    "textitems shows three text items and a copy of one item's text into\n"
    "another. itemlife announces the construction, linking and destruction of\n"
    "two items. xortable shows two 16-bit values and their exclusive OR in\n"
    "decimal, hexadecimal and binary. numecho reads a floating-point value and\n"
    "an integer and echoes them. numconv shows what two typed words convert to\n"
    "as numbers. yesno asks a yes/no question and answers through its exit\n"
    "status, for use in shell scripts.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RELEASE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
