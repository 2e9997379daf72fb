# Cross-builds for 64-bit IBM Z (s390x), a big-endian machine, with Debian's
# g++-s390x-linux-gnu; programs and tests run under qemu-s390x (package qemu-user).

set(crossTriplet s390x-linux-gnu)
set(crossProcessor s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linuxCrossToolchain.cmake)
