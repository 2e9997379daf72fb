# The manual pages for installing: man/<name>.1.in with the version and the release's date
# filled in, compressed with gzip -9n (no name, no time) as Debian expects. The date is the
# CHANGELOG.md entry's, "## <version> - <YYYY-MM-DD>" followed by its notes, each a "- " item
# whose later lines are indented by two spaces; a change to CHANGELOG.md configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelogText)
string(REPLACE "." "\\." versionPattern "${PROJECT_VERSION}")
if(NOT changelogText MATCHES
   "\n## ${versionPattern} - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\n+(- [^\n]*(\n[- ] [^\n]*)*)")
  message(FATAL_ERROR "CHANGELOG.md has no entry with notes for version ${PROJECT_VERSION}")
endif()
set(RELEASE_DATE ${CMAKE_MATCH_1})

find_program(GZIP_COMMAND gzip REQUIRED)
get_property(programs GLOBAL PROPERTY CONSOLE_PROGRAMS)
set(pages "")
foreach(name IN LISTS programs)
  set(page ${PROJECT_BINARY_DIR}/release/man/${name}.1)
  configure_file(${PROJECT_SOURCE_DIR}/man/${name}.1.in ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz COMMAND ${GZIP_COMMAND} -9n -c ${page} > ${page}.gz
                     DEPENDS ${page} VERBATIM)
  list(APPEND pages ${page}.gz)
endforeach()
add_custom_target(releaseFiles ALL DEPENDS ${pages})
install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
