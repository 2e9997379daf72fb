# The project's compile and link options, each set on an INTERFACE target that the targets
# wanting it link, rather than on directories or in CMAKE_CXX_FLAGS:
#   projectWarnings   the strict warnings of every target of the tree
#   projectHardening  the protections of every executable and of the code linked into one
#   productOptions    the programs and their libraries: the two above, and no exceptions
#   consoleOptions    the console layer: productOptions, and no guards on its statics
#   callerFlags       the flags of whoever configures the build (CXXFLAGS and LDFLAGS, as
#                     a packager gives them), named once more after all of the above
# A compile line is CMAKE_CXX_FLAGS, then the target's options; a link line is
# CMAKE_EXE_LINKER_FLAGS, then the target's link options. The caller's flags would
# therefore come before ours, and lose wherever the two disagree (the last of two contrary
# options is the one the compiler and the linker follow). callerFlags puts them after ours
# as well, so a packager's -O2, -fno-stack-clash-protection or -Wl,-z,lazy is the one that
# holds. use_target_options() at the end of the top CMakeLists.txt links them.

# Strict warnings; the developer presets turn them into errors.
add_library(projectWarnings INTERFACE)
target_compile_options(projectWarnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

# Protections of every executable the project builds: position independence, relocations
# read-only after start and bound at once, stack canaries and stack-clash probes, control-flow
# protection, format checks, code apart from headers and read-only data, and a stack that is
# not executable; with optimisation also the C library's checked calls, unless the caller
# names a _FORTIFY_SOURCE level of their own (two definitions of the macro would clash).
# ELF platforms only. The sanitizers replace the C library's string and memory calls, so
# their builds are not fortified. Position-independent code is asked for in the executables
# and the static libraries they link; a shared library keeps the -fPIC that CMake gives it.
add_library(projectHardening INTERFACE)
if(NOT WIN32)
  set(hardeningCompileFlags -fPIE -fstack-protector-strong -fstack-clash-protection
      -Wformat -Werror=format-security)
  # Control-flow protection in the machine's own form: x86's, else ARM's branch protection;
  # a machine with neither (s390x) has none to give.
  include(CheckCXXCompilerFlag)
  foreach(flag -fcf-protection -mbranch-protection=standard)
    string(MAKE_C_IDENTIFIER "CONSOLE_COMPILES${flag}" flagVariable)
    check_cxx_compiler_flag(${flag} ${flagVariable})
    if(${flagVariable})
      list(APPEND hardeningCompileFlags ${flag})
      break()
    endif()
  endforeach()
  set(hardeningLinkFlags -pie -Wl,-z,relro,-z,now -Wl,-z,noexecstack -Wl,-z,separate-code)

  set(targetType "$<TARGET_PROPERTY:TYPE>")
  set(isExecutable "$<STREQUAL:${targetType},EXECUTABLE>")
  set(isShared "$<OR:$<STREQUAL:${targetType},SHARED_LIBRARY>,$<STREQUAL:${targetType},MODULE_LIBRARY>>")
  foreach(flag IN LISTS hardeningCompileFlags)
    if(flag STREQUAL "-fPIE")
      target_compile_options(projectHardening INTERFACE "$<$<NOT:${isShared}>:-fPIE>")
    else()
      target_compile_options(projectHardening INTERFACE ${flag})
    endif()
  endforeach()
  target_link_options(projectHardening INTERFACE "$<${isExecutable}:${hardeningLinkFlags}>")

  set(fortifyFlag "")
  if(NOT CONSOLE_SANITIZE AND NOT CONSOLE_BUILD_FUZZERS)
    set(fortifyFlag -D_FORTIFY_SOURCE=3)
    set(fortifiedConfigs "")
    foreach(config Release RelWithDebInfo MinSizeRel)
      string(TOUPPER ${config} upper)
      if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${upper}}" MATCHES "_FORTIFY_SOURCE")
        list(APPEND fortifiedConfigs ${config})
      endif()
    endforeach()
    if(fortifiedConfigs)
      list(JOIN fortifiedConfigs "," fortifiedConfigs)
      target_compile_options(projectHardening INTERFACE
                             "$<$<CONFIG:${fortifiedConfigs}>:${fortifyFlag}>")
    endif()
  endif()

  # The same protections for a C program built beside these (scripts/wholerun.sh's reference).
  list(JOIN hardeningCompileFlags " " compileText)
  list(JOIN hardeningLinkFlags " " linkText)
  file(WRITE ${PROJECT_BINARY_DIR}/hardeningFlags.txt "${compileText} ${fortifyFlag} ${linkText}\n")
endif()

# The libraries and programs throw nothing and start no threads. Compiled without exception
# tables, and the console layer without the guards around its function-local statics (the
# standard streams and the page size, which take a lock and can throw), they draw none of the
# C++ runtime's exception support into a program (its unwinder, emergency pool, terminate
# handler and name demangler): without this three quarters of yesno's image, and over a third
# of the symbols the loader binds at each start. The tests, benchmarks and fuzzers keep the
# defaults.
# Each function and datum of the product code in a section of its own, so that a program's
# link, which drops the sections nothing calls (programs/CMakeLists.txt), takes in only what
# that program uses of a library: numconv none of numecho's stream read, no program the
# seams the tests call.
add_library(productOptions INTERFACE)
target_compile_options(productOptions INTERFACE -fno-exceptions -ffunction-sections -fdata-sections)
target_link_libraries(productOptions INTERFACE projectWarnings projectHardening)
add_library(consoleOptions INTERFACE)
target_compile_options(consoleOptions INTERFACE -fno-threadsafe-statics)
target_link_libraries(consoleOptions INTERFACE productOptions)

# The caller's own flags again, on the lines where ours are: every compile line, and the
# link lines of executables. Each is given whole, so none of it is merged with ours.
add_library(callerFlags INTERFACE)
if(NOT CMAKE_CXX_FLAGS STREQUAL "")
  target_compile_options(callerFlags INTERFACE "SHELL:${CMAKE_CXX_FLAGS}")
endif()
if(NOT CMAKE_EXE_LINKER_FLAGS STREQUAL "")
  target_link_options(callerFlags INTERFACE
                      "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:SHELL:${CMAKE_EXE_LINKER_FLAGS}>")
endif()

# Links the options to every target that compiles code in `folder` and the folders below it:
# `defaults` to each that links none of the option targets itself (a target that does has
# placed them where it needs them, before link options that must follow ours), and
# callerFlags last to all of them.
function(use_target_options folder defaults)
  get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links MATCHES "(^|;)(projectHardening|productOptions|consoleOptions)(;|$)")
      target_link_libraries(${target} PRIVATE ${defaults})
    endif()
    target_link_libraries(${target} PRIVATE callerFlags)
  endforeach()
  get_directory_property(folders DIRECTORY ${folder} SUBDIRECTORIES)
  foreach(subfolder IN LISTS folders)
    use_target_options(${subfolder} "${defaults}")
  endforeach()
endfunction()
