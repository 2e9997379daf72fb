# Cross-builds for 32-bit x86 (i386) with Debian's g++-i686-linux-gnu; programs and tests
# run under qemu-i386 (package qemu-user). The compiler's default floating-point unit is
# kept: doubles are computed on the x87 unit, with its wider registers.

set(crossTriplet i686-linux-gnu)
set(crossProcessor i686)
include(${CMAKE_CURRENT_LIST_DIR}/linuxCrossToolchain.cmake)
