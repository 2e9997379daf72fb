# Cross-builds for 64-bit Windows with the MinGW-w64 compilers (the POSIX thread model,
# which the C++ standard library's threads need). Every program is linked statically, so
# each .exe needs only the DLLs that come with Windows itself. Built programs and tests
# run on the build machine under wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingwTriple x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${mingwTriple}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${mingwTriple}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${mingwTriple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingwTriple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libstdc++, libgcc or winpthread DLL beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and test discovery start the cross-built executables through wine (in the
# prefix WINEPREFIX names, or wine's default one). A preset may name its own prefix.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/runUnderWine.sh)
endif()
