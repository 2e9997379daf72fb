# The release's metadata taken from CHANGELOG.md (date and notes of PROJECT_VERSION), and the
# files made from it for installing: the manual pages and, in Debian's forms, the changelog
# and the copyright file. Pages and changelog are compressed with gzip -9n (no name, no time).

# The release's entry: "## <version> - <YYYY-MM-DD>" and its notes up to the next heading,
# each note a "- " item whose later lines are indented by two spaces. A change to
# CHANGELOG.md or LICENSE configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelogText)
string(REPLACE "." "\\." versionPattern "${PROJECT_VERSION}")
if(NOT changelogText MATCHES
   "\n## ${versionPattern} - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\n+(- [^\n]*(\n[- ] [^\n]*)*)")
  message(FATAL_ERROR "CHANGELOG.md has no entry with notes for version ${PROJECT_VERSION}")
endif()
set(releaseDate ${CMAKE_MATCH_1})
set(releaseNotes "${CMAKE_MATCH_2}")
set(RELEASE_DATE ${releaseDate})

find_program(GZIP_COMMAND gzip REQUIRED)
set(releaseDir ${PROJECT_BINARY_DIR}/release)

# Compresses `source` into `source`.gz at build time, as Debian expects of pages and changelogs.
function(add_gzip_output source outputVariable)
  add_custom_command(OUTPUT ${source}.gz
                     COMMAND ${GZIP_COMMAND} -9n -c ${source} > ${source}.gz
                     DEPENDS ${source} VERBATIM)
  set(${outputVariable} ${source}.gz PARENT_SCOPE)
endfunction()

# Manual pages: the templates man/<name>.1.in with the version and date filled in.
set(RELEASE_PAGE_NAMES textitems itemlife xortable numecho numconv yesno)
set(RELEASE_PAGES "")
set(RELEASE_PAGES_GZ "")
foreach(name IN LISTS RELEASE_PAGE_NAMES)
  configure_file(${PROJECT_SOURCE_DIR}/man/${name}.1.in ${releaseDir}/man/${name}.1 @ONLY)
  add_gzip_output(${releaseDir}/man/${name}.1 compressed)
  list(APPEND RELEASE_PAGES ${releaseDir}/man/${name}.1)
  list(APPEND RELEASE_PAGES_GZ ${compressed})
endforeach()

# The changelog in Debian's form: the notes line by line as "  * " items, their later lines
# indented under them, and a trailer with the release date as `date` writes it for mail.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${releaseDate}
                OUTPUT_VARIABLE releaseDateRfc OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
# The same moment in seconds, for the package's file times.
execute_process(COMMAND date -u -d ${releaseDate} +%s
                OUTPUT_VARIABLE RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(RELEASE_MAINTAINER "The console programs authors <console-programs@example.org>")
string(REPLACE "`" "" debianNotes "${releaseNotes}")
string(REPLACE "\n  " "\n    " debianNotes "${debianNotes}")
string(REGEX REPLACE "(^|\n)- " "\\1  * " debianNotes "${debianNotes}")
set(debianChangelog "${PROJECT_NAME} (${PROJECT_VERSION}) unstable; urgency=medium\n\n")
string(APPEND debianChangelog "${debianNotes}\n\n -- ${RELEASE_MAINTAINER}  ${releaseDateRfc}\n")
file(WRITE ${releaseDir}/doc/changelog "${debianChangelog}")
add_gzip_output(${releaseDir}/doc/changelog RELEASE_CHANGELOG_GZ)

# The copyright file in Debian's machine-readable form, the licence text from LICENSE.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licenseLines ENCODING UTF-8)
# The title and copyright lines have fields of their own; the text starts at "Permission".
set(licenseText "")
set(inText FALSE)
foreach(line IN LISTS licenseLines)
  if(line MATCHES "^Permission")
    set(inText TRUE)
  endif()
  if(NOT inText)
    continue()
  elseif(line STREQUAL "")
    string(APPEND licenseText " .\n")
  else()
    string(APPEND licenseText " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" licenseText "${licenseText}")
set(LICENSE_TEXT "${licenseText}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${releaseDir}/doc/copyright @ONLY)
set(RELEASE_COPYRIGHT ${releaseDir}/doc/copyright)

add_custom_target(releaseFiles ALL DEPENDS ${RELEASE_PAGES_GZ} ${RELEASE_CHANGELOG_GZ})
