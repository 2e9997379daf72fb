# Cross-builds for 64-bit little-endian MIPS, n64 ABI (mips64el) with Debian's
# g++-mips64el-linux-gnuabi64; programs and tests run under qemu-mips64el (package
# qemu-user).

set(crossTriplet mips64el-linux-gnuabi64)
set(crossProcessor mips64)
include(${CMAKE_CURRENT_LIST_DIR}/linuxCrossToolchain.cmake)
