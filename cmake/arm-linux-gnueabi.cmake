# Cross-builds for 32-bit ARM with software floating point (armel: ARMv5TE, every double
# operation a library call, no unaligned word loads) with Debian's g++-arm-linux-gnueabi;
# programs and tests run under qemu-arm (package qemu-user).

set(crossTriplet arm-linux-gnueabi)
set(crossProcessor armv5tel)
include(${CMAKE_CURRENT_LIST_DIR}/linuxCrossToolchain.cmake)
