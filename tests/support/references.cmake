# The support headers that need no test framework (the exact references and shared tables),
# for the tests and the fuzzers alike, reached as "support/<name>.h".
add_library(testReferences INTERFACE)
target_include_directories(testReferences INTERFACE ${PROJECT_SOURCE_DIR}/tests)
