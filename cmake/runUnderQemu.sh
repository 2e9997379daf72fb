#!/bin/sh
# Starts a program built for another Linux machine under qemu's user-mode emulator for
# that machine (package qemu-user), with the target's loader and libraries taken from
# /usr/<triplet>. ctest, the unit tests and the end-to-end tests start every program of
# a Linux cross-build through this. The machine is read from the program's ELF header
# (e_machine: two bytes at offset 18, in the program's own byte order); 32-bit ARM's two
# Debian machines share it and differ in the float ABI of the header's flags (the byte at
# offset 37: 04 hard-float, armhf; 02 soft-float, armel).
#
# The target's loader is told where its libraries are: otherwise it consults the build
# machine's library cache, which may name the build machine's own copies of them (a
# 64-bit x86 machine with libc6-i386, which wine brings, has a 32-bit C library of a
# different release in /lib32; loaded beside the cross loader, the first thread a program
# starts never runs).
#
# arm64 programs sign and check their return addresses (the build's branch protection); the
# emulator does that with its own quicker hash rather than the architecture's QARMA, which
# under emulation makes the unit tests four times as slow. The checks still run.
options=""
machine=$(od -An -tx1 -j18 -N2 "$1" 2>/dev/null | tr -d ' \n')
case $machine in
  b700) emulator=aarch64 triplet=aarch64-linux-gnu options="-cpu max,pauth-impdef=on" ;;
  0300) emulator=i386 triplet=i686-linux-gnu ;;
  0016) emulator=s390x triplet=s390x-linux-gnu ;;
  1500) emulator=ppc64le triplet=powerpc64le-linux-gnu ;;
  f300) emulator=riscv64 triplet=riscv64-linux-gnu ;;
  0800)
    # 64-bit programs only (the class byte at offset 4): 32-bit MIPS has its own emulator.
    if [ "$(od -An -tx1 -j4 -N1 "$1" | tr -d ' \n')" != 02 ]; then
      echo "runUnderQemu.sh: no emulator known for 32-bit MIPS program $1" >&2
      exit 126
    fi
    emulator=mips64el triplet=mips64el-linux-gnuabi64
    ;;
  2800)
    emulator=arm
    case $(od -An -tx1 -j37 -N1 "$1" | tr -d ' \n') in
      04) triplet=arm-linux-gnueabihf ;;
      02) triplet=arm-linux-gnueabi ;;
      *)
        echo "runUnderQemu.sh: no float ABI known in the ARM flags of $1" >&2
        exit 126
        ;;
    esac
    ;;
  *)
    echo "runUnderQemu.sh: no emulator known for machine '$machine' of $1" >&2
    exit 126
    ;;
esac
# shellcheck disable=SC2086 # the options are words
exec "qemu-$emulator" $options -L "/usr/$triplet" -E "LD_LIBRARY_PATH=/usr/$triplet/lib" "$@"
