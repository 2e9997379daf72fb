# The release's date taken from CHANGELOG.md, and the manual pages made with it for
# installing, compressed with gzip -9n (no name, no time).

# The release's entry: "## <version> - <YYYY-MM-DD>" and its notes up to the next heading,
# each note a "- " item whose later lines are indented by two spaces. A change to
# CHANGELOG.md configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelogText)
string(REPLACE "." "\\." versionPattern "${PROJECT_VERSION}")
if(NOT changelogText MATCHES
   "\n## ${versionPattern} - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\n+(- [^\n]*(\n[- ] [^\n]*)*)")
  message(FATAL_ERROR "CHANGELOG.md has no entry with notes for version ${PROJECT_VERSION}")
endif()
set(RELEASE_DATE ${CMAKE_MATCH_1})

find_program(GZIP_COMMAND gzip REQUIRED)
set(releaseDir ${PROJECT_BINARY_DIR}/release)

# Compresses `source` into `source`.gz at build time, as Debian expects of pages.
function(add_gzip_output source outputVariable)
  add_custom_command(OUTPUT ${source}.gz
                     COMMAND ${GZIP_COMMAND} -9n -c ${source} > ${source}.gz
                     DEPENDS ${source} VERBATIM)
  set(${outputVariable} ${source}.gz PARENT_SCOPE)
endfunction()

# Manual pages: the templates man/<name>.1.in with the version and date filled in.
get_property(RELEASE_PAGE_NAMES GLOBAL PROPERTY CONSOLE_PROGRAMS)
set(RELEASE_PAGES "")
set(RELEASE_PAGES_GZ "")
foreach(name IN LISTS RELEASE_PAGE_NAMES)
  configure_file(${PROJECT_SOURCE_DIR}/man/${name}.1.in ${releaseDir}/man/${name}.1 @ONLY)
  add_gzip_output(${releaseDir}/man/${name}.1 compressed)
  list(APPEND RELEASE_PAGES ${releaseDir}/man/${name}.1)
  list(APPEND RELEASE_PAGES_GZ ${compressed})
endforeach()

add_custom_target(releaseFiles ALL DEPENDS ${RELEASE_PAGES_GZ})
