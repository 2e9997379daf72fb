# Cross-builds for 64-bit RISC-V (riscv64) with Debian's g++-riscv64-linux-gnu; programs
# and tests run under qemu-riscv64 (package qemu-user).

set(crossTriplet riscv64-linux-gnu)
set(crossProcessor riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linuxCrossToolchain.cmake)
