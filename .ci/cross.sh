#!/usr/bin/env bash
# The Linux cross-build legs of continuous integration: the programs and unit tests built
# with Debian's cross compilers for every other machine Debian releases for (64-bit ARM,
# 32-bit x86, big-endian s390x, little-endian POWER, 32-bit ARM with and without a
# floating-point unit, 64-bit RISC-V and 64-bit MIPS), the unit tests run under qemu's
# user-mode emulator, then the end-to-end tables run from one native harness against each
# target's programs under the emulator (cmake/runUnderQemu.sh). Each leg is announced and
# timed. Usage: .ci/cross.sh [target...] (all of them when none is named).
#
# Left to the native legs, with the reason: rows that preload the failing allocator (the
# library would be loaded into the emulator, not the program) and terminal sessions
# (the harness runs those with native programs only). The harness skips them itself.
set -euo pipefail
cd "$(dirname "$0")/.."

# The native end-to-end harness needs the native build's packages too; .ci/run has them already.
bash .ci/installMissing.sh --no-install-recommends g++ cmake ninja-build libgtest-dev \
  g++-aarch64-linux-gnu g++-i686-linux-gnu g++-s390x-linux-gnu g++-powerpc64le-linux-gnu \
  g++-arm-linux-gnueabihf g++-riscv64-linux-gnu g++-mips64el-linux-gnuabi64 \
  g++-arm-linux-gnueabi qemu-user googletest

leg() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

# What each machine brings that the code could notice, as the words the unit tests that
# depend on it carry in their names (tests/support/machine.h, the scanners' byte order):
# each leg's log must show that those rows ran there and passed. Under the emulator each
# test binary runs its whole suite as one ctest test, so the rows are read from
# GoogleTest's own line for each case that passed ('[       OK ] Suite.Name (N ms)'),
# which ctest keeps in the log; a case that failed fails its binary, and so the leg.
declare -A expectedRows=(
  [arm64]="Scanner[.].*OnLittleEndian"
  [i386]="Scanner[.].*OnLittleEndian WideMultiplication.*/WithFour32BitProducts ExactOperandsOnThisMachine[.].*/InAWiderFormat HalfwayTextsOnThisMachine[.].*/WithX87ExtendedLongDouble"
  [s390x]="Scanner[.].*OnBigEndian"
  [ppc64el]="Scanner[.].*OnLittleEndian HalfwayTextsOnThisMachine[.].*/WithDoubleDoubleLongDouble"
  [armhf]="Scanner[.].*OnLittleEndian WideMultiplication.*/WithFour32BitProducts HalfwayTextsOnThisMachine[.].*/WithLongDoubleAsDouble"
  [riscv64]="Scanner[.].*OnLittleEndian HalfwayTextsOnThisMachine[.].*/WithQuadrupleLongDouble"
  [mips64el]="Scanner[.].*OnLittleEndian HalfwayTextsOnThisMachine[.].*/WithQuadrupleLongDouble"
  [armel]="Scanner[.].*OnLittleEndian WideMultiplication.*/WithFour32BitProducts ExactOperandsOnThisMachine[.].*/InSoftwareFloatingPoint HalfwayTextsOnThisMachine[.].*/WithLongDoubleAsDouble"
)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(arm64 i386 s390x ppc64el armhf riscv64 mips64el armel)
fi
for target in "${targets[@]}"; do
  if [ -z "${expectedRows[$target]+known}" ]; then
    echo "FAILED: no cross leg for '$target'"
    exit 1
  fi
done

# The harness is the release build's own end-to-end tests (built already when the release
# stage ran before); the test presets point them at each machine's programs.
leg "cross: the end-to-end harness, the release build's" \
  bash -c 'cmake --preset release >/dev/null && cmake --build --preset e2e'

for target in "${targets[@]}"; do
  leg "$target: cross-build, unit tests under qemu" cmake --workflow --preset "$target"
  for row in ${expectedRows[$target]}; do
    ran=$(grep -c "^\[       OK \] .*$row ([0-9]* ms)\$" \
      "build/$target/Testing/Temporary/LastTest.log" || true)
    echo "$target: $ran rows ran matching $row"
    if [ "$ran" -eq 0 ]; then
      echo "FAILED: no row matching $row ran on $target"
      exit 1
    fi
  done
  leg "$target: the end-to-end tables against its programs under qemu" \
    ctest --preset "$target-e2e"
done
