# GoogleTest compiled with the project's own compiler from the sources in
# /usr/src/googletest (or GOOGLETEST_SOURCE_DIR), for builds where no GoogleTest
# library for the target exists, such as a cross-build. Its targets have the names
# that find_package(GTest) gives (GTest::gtest, GTest::gtest_main).
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${GOOGLETEST_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

# Not our code: its warnings are not ours to turn into errors.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
# GoogleTest's one source, not what the tests exercise, is the longest compile of every build
# that makes it: optimised lightly, it compiles in half the time.
target_compile_options(gtest PRIVATE -O1)
