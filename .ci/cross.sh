#!/usr/bin/env bash
# The Linux cross-build legs of continuous integration, one for every other machine Debian
# releases for: the programs and unit tests built with Debian's cross compiler and run under
# qemu (the machine's workflow preset, whose machineRows test fails unless every row of the
# machine's properties ran there and passed), then the release build's end-to-end tables
# against its programs under the emulator (the e2e test preset). Each leg is timed.
# Usage: .ci/cross.sh [machine...] (all of them when none is named).
set -euo pipefail
cd "$(dirname "$0")/.."

machines=("$@")
[ $# -gt 0 ] || machines=(arm64 i386 s390x ppc64el armhf riscv64 mips64el armel)

# The end-to-end harness is the native release build's (.ci/run has built it already).
bash .ci/installMissing.sh --no-install-recommends g++ cmake ninja-build libgtest-dev \
  g++-aarch64-linux-gnu g++-i686-linux-gnu g++-s390x-linux-gnu g++-powerpc64le-linux-gnu \
  g++-arm-linux-gnueabihf g++-riscv64-linux-gnu g++-mips64el-linux-gnuabi64 \
  g++-arm-linux-gnueabi qemu-user googletest
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build --preset e2e

# Two legs at a time: the configure, the links and the last long test of one leave a core
# idle that the other takes. A leg's output is kept in build/<machine>.log and shown whole
# when it ends.
leg() {
  local machine=$1 start=$SECONDS status=0
  { cmake --workflow --preset "$machine" && CONSOLE_TEST_MACHINE=$machine ctest --preset e2e; } \
    >"build/$machine.log" 2>&1 || status=$?
  echo "== $machine took $((SECONDS - start)) s$([ "$status" -eq 0 ] || echo ", FAILED")" \
    >>"build/$machine.log"
  flock build/.crossOutput cat "build/$machine.log"
  return "$status"
}
export -f leg
printf '%s\n' "${machines[@]}" | xargs -P 2 -I{} bash -c 'leg {}'
