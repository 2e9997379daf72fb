# What the Linux cross-builds have in common, included by one toolchain file per target
# (cmake/<triplet>.cmake), which sets crossTriplet and crossProcessor first. The target's
# compiler is Debian's cross compiler for the triplet; its libraries live in
# /usr/<triplet>. Built programs and tests run on the build machine under qemu's user-mode
# emulator (cmake/runUnderQemu.sh), which finds the target's loader and libraries there too.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${crossProcessor})

# The C compiler too: GoogleTest, built from source, checks for threads in C.
find_program(CMAKE_C_COMPILER NAMES ${crossTriplet}-gcc ${crossTriplet}-gcc-12 REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${crossTriplet}-g++ ${crossTriplet}-g++-12 REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${crossTriplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest, test discovery and the tests that start programs run the target's executables
# under the emulator, which the script picks from each executable's header.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/runUnderQemu.sh)
endif()
