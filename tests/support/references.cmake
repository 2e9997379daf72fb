# The support headers, reached as "support/<name>.h": by the tests, and by the fuzzers, which
# take only those that need no test framework (the exact number reference).
add_library(testReferences INTERFACE)
target_include_directories(testReferences INTERFACE ${PROJECT_SOURCE_DIR}/tests)
