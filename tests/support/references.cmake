# The support headers, reached as "support/<name>.h": by the tests, and by the fuzzers, which
# take only those that need no test framework (the exact number reference).
add_library(testReferences INTERFACE)
target_include_directories(testReferences INTERFACE ${PROJECT_SOURCE_DIR}/tests)

# The exact number reference, compiled once. Most of the time of the tests that hold random
# samples to it is spent in its big-integer arithmetic: a Debug build (the sanitizers') still
# optimises it lightly, which makes those tests about three times as fast there.
add_library(exactReference STATIC ${CMAKE_CURRENT_LIST_DIR}/exactReference.cpp)
target_link_libraries(exactReference PRIVATE testReferences projectWarnings)
target_compile_options(exactReference PRIVATE $<$<CONFIG:Debug>:-O1>)
target_link_libraries(testReferences INTERFACE exactReference)
