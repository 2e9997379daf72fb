# The Debian package of the six programs: `cpack -G DEB` in a configured and built tree, or
# `cmake --workflow --preset package`. The programs' debug information goes into a separate
# -dbgsym package and the programs are stripped, the dependencies come from dpkg-shlibdeps,
# and the files under share are those installed by the top CMakeLists.txt. Every file time in
# the packages is the release date of CHANGELOG.md (unless SOURCE_DATE_EPOCH is set), so that
# two builds of one release give the same bytes.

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
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RELEASE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The source packages of the static archives linked into the programs (Built-Using; the
# archives are named where the programs' link is chosen, programs/CMakeLists.txt).
find_program(DPKG_QUERY_COMMAND dpkg-query)
set(CPACK_CONSOLE_BUILT_USING "")
if(DPKG_QUERY_COMMAND AND CONSOLE_EMBEDDED_ARCHIVES AND NOT WIN32)
  set(builtUsing "")
  foreach(archive IN LISTS CONSOLE_EMBEDDED_ARCHIVES)
    if(NOT IS_ABSOLUTE "${archive}")
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${archive}
                      OUTPUT_VARIABLE archive OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    file(REAL_PATH "${archive}" archive)
    execute_process(COMMAND ${DPKG_QUERY_COMMAND} --search ${archive}
                    OUTPUT_VARIABLE owner RESULT_VARIABLE notFound OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(notFound OR NOT owner MATCHES "^([^:,]+)")
      message(FATAL_ERROR "No Debian package holds ${archive}, which the programs embed")
    endif()
    execute_process(COMMAND ${DPKG_QUERY_COMMAND} --show
                            "--showformat=\${source:Package} (= \${source:Version})" ${CMAKE_MATCH_1}
                    OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND builtUsing "${source}")
  endforeach()
  list(REMOVE_DUPLICATES builtUsing)
  list(SORT builtUsing)
  list(JOIN builtUsing ", " CPACK_CONSOLE_BUILT_USING)
endif()

# Read by cpack before it makes the packages: the file times.
set(packageSettings ${PROJECT_BINARY_DIR}/packageSettings.cmake)
file(WRITE ${packageSettings} "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${RELEASE_EPOCH})
endif()
")
set(CPACK_PROJECT_CONFIG_FILE ${packageSettings})
# Run by cpack on the packages it made, to finish them as Debian has them.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian/finishPackages.cmake)

include(CPack)
