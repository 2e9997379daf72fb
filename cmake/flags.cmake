# The build's flags, set before the compiler is enabled. The optimisation and the protections
# are defaults, which the first configure takes (as the initial build type, Release, and
# flags) only when the caller gives none: a packager's CXXFLAGS (or -DCMAKE_CXX_FLAGS) replace
# the build type and the compile protections, their LDFLAGS (or -DCMAKE_EXE_LINKER_FLAGS) the
# link protections. What the code needs to be correct is on its targets, after the flags.
#
# The protections, on ELF platforms: position independence, relocations read-only and bound
# at start, stack canaries and stack-clash probes, the machine's control-flow protection,
# format checks, code apart from headers and read-only data, a stack that is not executable;
# and in the optimised build types the C library's checked calls, but not under the
# sanitizers, which replace them.
set(defaultCompileFlags -fPIE -fstack-protector-strong -fstack-clash-protection -Wformat
    -Werror=format-security)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
  list(APPEND defaultCompileFlags -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  list(APPEND defaultCompileFlags -mbranch-protection=standard)
endif()
set(defaultFortify -D_FORTIFY_SOURCE=3)
set(defaultLinkFlags -pie -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack -Wl,-z,separate-code)

if(NOT DEFINED CMAKE_CXX_FLAGS AND "$ENV{CXXFLAGS}" STREQUAL "")
  set(CMAKE_BUILD_TYPE_INIT Release)
  if(NOT WIN32)
    list(JOIN defaultCompileFlags " " flags)
    string(APPEND CMAKE_CXX_FLAGS_INIT " ${flags}")
    if(NOT CONSOLE_SANITIZE AND NOT CONSOLE_BUILD_FUZZERS)
      foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
        string(APPEND CMAKE_CXX_FLAGS_${config}_INIT " ${defaultFortify}")
      endforeach()
    endif()
  endif()
endif()
if(NOT WIN32 AND NOT DEFINED CMAKE_EXE_LINKER_FLAGS AND "$ENV{LDFLAGS}" STREQUAL "")
  list(JOIN defaultLinkFlags " " flags)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " ${flags}")
endif()

# Strict warnings on every target of the tree; the developer presets make them errors.
add_library(projectWarnings INTERFACE)
target_compile_options(projectWarnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

# The programs and their libraries throw nothing and start no threads: without exception
# tables they draw none of the runtime's exception support in (three quarters of yesno's
# image, over a third of the symbols bound at each start). With a section per function and
# datum a program's link drops what it does not use of a library. The tests, benchmarks and
# fuzzers keep the defaults.
add_library(productOptions INTERFACE)
target_compile_options(productOptions INTERFACE -fno-exceptions -ffunction-sections -fdata-sections)
target_link_libraries(productOptions INTERFACE projectWarnings)
