# Builds the probe TARGET in BUILD_DIR and checks that its one include of HEADER is
# reached (EXPECTED "reaches": the build passes) or not found (EXPECTED "notFound": the
# build fails, and its report says that HEADER was not found; a failure for any other
# reason fails the check too).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET} ${BUILD_OPTIONS}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" headerPattern "${HEADER}")
# g++: "fatal error: a/b.h: No such file or directory"; clang: "'a/b.h' file not found".
set(notFoundReport "${headerPattern}: No such file or directory|'${headerPattern}' file not found")
if(EXPECTED STREQUAL "reaches")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" should reach ${TARGET}, but its build failed:\n${output}")
  endif()
elseif(EXPECTED STREQUAL "notFound")
  if(status EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" reaches ${TARGET}, which does not link its library")
  endif()
  if(NOT output MATCHES "${notFoundReport}")
    message(FATAL_ERROR "${TARGET} failed to build, but not for want of \"${HEADER}\":\n${output}")
  endif()
  message(STATUS "\"${HEADER}\" is not found from ${TARGET}, as it must not be")
else()
  message(FATAL_ERROR "EXPECTED is reaches or notFound, not '${EXPECTED}'")
endif()
