# The build's flags, included before the compiler is enabled. The optimisation and the
# protections are defaults: the first configure takes them as the initial build type
# (Release) and flags when the caller gives none. A packager's CXXFLAGS (or -DCMAKE_CXX_FLAGS)
# replace the build type and the compile protections, their LDFLAGS (or
# -DCMAKE_EXE_LINKER_FLAGS) the link protections. What the code needs to be correct is on its
# targets (below, and in the folders), after the flags on every line.
#
# The protections, on ELF platforms: position independence, relocations read-only after start
# and bound at once, stack canaries and stack-clash probes, control-flow protection in the
# machine's form (x86's, ARM64's; the others have none), format checks, code apart from
# headers and read-only data, a stack that is not executable; and in the optimised build
# types the C library's checked calls, but not under the sanitizers, which replace them.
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

# The programs and their libraries throw nothing and start no threads. Without exception
# tables they draw none of the C++ runtime's exception support into a program (three
# quarters of yesno's image, and over a third of the symbols bound at each start). Each
# function and datum in a section of its own, so that a program's link, which drops the
# sections nothing calls, takes in only what that program uses of a library. The tests,
# benchmarks and fuzzers keep the defaults.
add_library(productOptions INTERFACE)
target_compile_options(productOptions INTERFACE -fno-exceptions -ffunction-sections -fdata-sections)
target_link_libraries(productOptions INTERFACE projectWarnings)
