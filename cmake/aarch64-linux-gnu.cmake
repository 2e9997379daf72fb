# Cross-builds for 64-bit ARM (arm64) with Debian's g++-aarch64-linux-gnu; programs and
# tests run under qemu-aarch64 (package qemu-user).

set(crossTriplet aarch64-linux-gnu)
set(crossProcessor aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linuxCrossToolchain.cmake)
