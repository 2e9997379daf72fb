# The unit tests of a Windows build: GoogleTest compiled for the target, each test
# binary cross-built and run under the emulator (wine) by ctest. The end-to-end tests
# are not built here: they stay Linux programs, which a Linux test build starts against
# the .exe files. Terminal tests stay Linux-only, since wine's console host redraws the
# screen instead of passing the program's bytes through.

include(${PROJECT_SOURCE_DIR}/cmake/googleTestFromSource.cmake)
include(GoogleTest)

# add_windows_unit_test(<name> SOURCES <files...> LIBS <libs...>)
function(add_windows_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/windowsTestMain.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE GTest::gtest projectWarnings ${T_LIBS})
  # Listing the tests at test time keeps the build itself free of wine.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES TIMEOUT 300)
endfunction()

add_windows_unit_test(systemWindowsTest SOURCES console/systemWindowsTest.cpp LIBS console)
add_windows_unit_test(charactersTest SOURCES console/charactersTest.cpp LIBS console)
add_windows_unit_test(textBufferTest SOURCES console/textBufferTest.cpp LIBS console)
add_windows_unit_test(itemsPlainTest SOURCES items/ringTest.cpp LIBS itemsPlain)
add_windows_unit_test(itemsTextTest
  SOURCES items/ringTest.cpp items/textItemTest.cpp items/arrayAllocations.cpp LIBS itemsText)
add_windows_unit_test(errorReportTest SOURCES items/errorReportTest.cpp LIBS errorReport)
add_windows_unit_test(formatTest SOURCES numio/formatTest.cpp LIBS numio)
add_windows_unit_test(decimalNumberTest SOURCES numio/decimalNumberTest.cpp LIBS numio)
add_windows_unit_test(textNumberTest SOURCES numio/textNumberTest.cpp LIBS numio)

# Drives the error reporter from its command line; the CI script checks its exact bytes
# and exit statuses under wine.
add_executable(reporterProbe items/probe/reporterProbe.cpp)
target_link_libraries(reporterProbe PRIVATE errorReport projectWarnings)
