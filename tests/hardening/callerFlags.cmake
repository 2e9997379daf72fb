# Configures the programs in SCRATCH with a packager's CXXFLAGS and LDFLAGS and reads back
# every compiler command of their build (ninja -t commands): each compile line carries the
# caller's CXXFLAGS, each link line their LDFLAGS, and no line a flag of the build's defaults
# (DEFAULTS) or an optimisation level of its own, since the caller's flags replace them.
#
# cmake -DSOURCE=<tree> -DSCRATCH=<folder> -DCOMPILER=<c++> -DNINJA=<ninja>
#       "-DDEFAULTS=<flags>" -P callerFlags.cmake
cmake_minimum_required(VERSION 3.25)
set(cxxflags "-O2 -g")
set(ldflags "-Wl,-z,lazy")

file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E env "CXXFLAGS=${cxxflags}" "LDFLAGS=${ldflags}"
                        ${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH} -G Ninja
                        -DCMAKE_MAKE_PROGRAM=${NINJA} -DCMAKE_CXX_COMPILER=${COMPILER}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NINJA} -C ${SCRATCH} -t commands
                OUTPUT_VARIABLE commands COMMAND_ERROR_IS_FATAL ANY)

separate_arguments(callerCompile UNIX_COMMAND "${cxxflags}")
separate_arguments(callerLink UNIX_COMMAND "${ldflags}")
separate_arguments(defaults UNIX_COMMAND "${DEFAULTS}")
string(REPLACE "\n" ";" lines "${commands}")
set(compiles 0)
set(links 0)
set(failures "")
foreach(line IN LISTS lines)
  separate_arguments(words UNIX_COMMAND "${line}")
  if(NOT COMPILER IN_LIST words)
    continue()
  endif()
  if("-c" IN_LIST words)
    math(EXPR compiles "${compiles} + 1")
    set(expected ${callerCompile})
  else()
    math(EXPR links "${links} + 1")
    set(expected ${callerLink})
  endif()
  set(wrong "")
  foreach(flag IN LISTS expected)
    if(NOT flag IN_LIST words)
      string(APPEND wrong " lacks ${flag};")
    endif()
  endforeach()
  foreach(word IN LISTS words)
    if(word IN_LIST defaults OR (word MATCHES "^-O" AND NOT word IN_LIST callerCompile))
      string(APPEND wrong " carries ${word};")
    endif()
  endforeach()
  if(wrong)
    string(APPEND failures "\n${line}\n ->${wrong}")
  endif()
endforeach()

if(compiles EQUAL 0 OR links EQUAL 0)
  message(FATAL_ERROR "${compiles} compile and ${links} link lines in:\n${commands}")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "ok: ${compiles} compile and ${links} link lines carry the caller's flags alone")
