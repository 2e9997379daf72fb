# Run by cpack after it made the packages (CPACK_POST_BUILD_SCRIPTS), with the settings of
# CPackConfig.cmake and the packages in CPACK_PACKAGE_FILES. Each package is unpacked and
# made again with dpkg-deb, which clamps every file time to SOURCE_DATE_EPOCH, after these
# changes:
# - the programs lose the compiler's .comment section, which nothing reads;
# - the main package names what it embeds statically (Built-Using);
# - the debug symbols package comes from the same source, has its debug files not
#   executable, and takes its copyright file and changelog from the main package, which it
#   depends on, through a link to that package's documentation folder;
# - the file list with checksums (md5sums) is made again from the files.
find_program(DPKG_DEB_COMMAND dpkg-deb REQUIRED)
find_program(OBJCOPY_COMMAND objcopy REQUIRED)
set(name ${CPACK_PACKAGE_NAME})

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(packageName "${package}" NAME)
  set(root ${CPACK_TOPLEVEL_DIRECTORY}/finish/${packageName})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}/finish)
  execute_process(COMMAND ${DPKG_DEB_COMMAND} --raw-extract ${package} ${root}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${root}/DEBIAN/control control)
  string(REGEX REPLACE "\n+$" "\n" control "${control}")
  if(control MATCHES "\nAuto-Built-Package: debug-symbols\n")
    string(APPEND control "Source: ${name}\n")
    file(GLOB_RECURSE debugFiles ${root}/usr/lib/debug/*.debug)
    file(CHMOD ${debugFiles} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MAKE_DIRECTORY ${root}/usr/share/doc)
    file(CREATE_LINK ${name} ${root}/usr/share/doc/${name}-dbgsym SYMBOLIC)
  else()
    if(CPACK_CONSOLE_BUILT_USING)
      string(APPEND control "Built-Using: ${CPACK_CONSOLE_BUILT_USING}\n")
    endif()
    file(GLOB programs ${root}/usr/bin/*)
    foreach(program IN LISTS programs)
      execute_process(COMMAND ${OBJCOPY_COMMAND} --remove-section=.comment ${program}
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
  file(WRITE ${root}/DEBIAN/control "${control}")

  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/usr/*)
  list(SORT files)
  set(md5sums "")
  foreach(file IN LISTS files)
    if(NOT IS_SYMLINK ${root}/${file})
      file(MD5 ${root}/${file} sum)
      string(APPEND md5sums "${sum}  ${file}\n")
    endif()
  endforeach()
  file(WRITE ${root}/DEBIAN/md5sums "${md5sums}")

  execute_process(COMMAND ${DPKG_DEB_COMMAND} --root-owner-group --build ${root} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
