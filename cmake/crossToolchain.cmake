# Builds for another machine with Debian's cross compilers for CONSOLE_TRIPLET, the
# machine's GNU triplet (each machine's preset gives it): <triplet>-gcc and -g++, MinGW-w64's
# with POSIX threads for Windows, and the target's libraries in /usr/<triplet>. ctest, test
# discovery and the tests that start programs run the target's executables under the
# emulator: qemu's user mode for Linux, wine for Windows.
if(NOT CONSOLE_TRIPLET)
  message(FATAL_ERROR "Set CONSOLE_TRIPLET to the GNU triplet of the machine to build for")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CONSOLE_TRIPLET)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${CONSOLE_TRIPLET}")
set(CMAKE_FIND_ROOT_PATH /usr/${CONSOLE_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(CONSOLE_TRIPLET MATCHES "mingw32$")
  set(CMAKE_SYSTEM_NAME Windows)
  set(compilerSuffix -posix)
  # No libstdc++, libgcc or winpthread DLL beside the programs: each .exe needs only the
  # DLLs that come with Windows.
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
  # Wine in a prefix of the build's own, never the user's.
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
                                    ${CMAKE_CURRENT_LIST_DIR}/runUnderWine.sh)
else()
  set(CMAKE_SYSTEM_NAME Linux)
  set(compilerSuffix "")
  # qemu names two machines otherwise than Debian's triplets do.
  string(REGEX REPLACE "^i.86$" i386 qemu ${CMAKE_SYSTEM_PROCESSOR})
  string(REPLACE powerpc64le ppc64le qemu ${qemu})
  if(qemu STREQUAL "aarch64")
    # Return addresses are signed and checked (the build's branch protection) with qemu's
    # own quicker hash in place of the architecture's QARMA, which makes the unit tests four
    # times as slow under emulation. The checks still run.
    list(APPEND qemu -cpu max,pauth-impdef=on)
  endif()
  # The target's loader is told where its libraries are: otherwise it reads the build
  # machine's library cache, which may name the build machine's own copies (libc6-i386,
  # which wine brings, puts a 32-bit C library of another release in /lib32; loaded beside
  # the cross loader, the first thread a program starts never runs).
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu} -L /usr/${CONSOLE_TRIPLET}
                                    -E LD_LIBRARY_PATH=/usr/${CONSOLE_TRIPLET}/lib)
endif()

set(CMAKE_C_COMPILER ${CONSOLE_TRIPLET}-gcc${compilerSuffix})
set(CMAKE_CXX_COMPILER ${CONSOLE_TRIPLET}-g++${compilerSuffix})
