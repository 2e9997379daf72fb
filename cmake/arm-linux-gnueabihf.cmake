# Cross-builds for 32-bit ARM with hardware floating point (armhf: ARMv7, VFP) with
# Debian's g++-arm-linux-gnueabihf; programs and tests run under qemu-arm (package
# qemu-user). long is 32 bits, long double is double, and there is no 128-bit integer.

set(crossTriplet arm-linux-gnueabihf)
set(crossProcessor armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/linuxCrossToolchain.cmake)
