# Cross-builds for 64-bit little-endian POWER (ppc64el) with Debian's
# g++-powerpc64le-linux-gnu; programs and tests run under qemu-ppc64le (package qemu-user).
# Its long double is a pair of doubles, with no more exponent range than double.

set(crossTriplet powerpc64le-linux-gnu)
set(crossProcessor ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linuxCrossToolchain.cmake)
