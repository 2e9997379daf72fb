#!/usr/bin/env bash
# The Linux cross-build legs of continuous integration: the programs and unit tests built
# for 64-bit ARM, 32-bit x86 and big-endian s390x with Debian's cross compilers, the unit
# tests run under qemu's user-mode emulator, then the end-to-end tables run from one
# native harness against each target's programs under the emulator
# (cmake/runUnderQemu.sh). Each leg is announced and timed.
#
# Left to the native legs, with the reason: rows that preload the failing allocator (the
# library would be loaded into the emulator, not the program) and terminal sessions
# (the harness runs those with native programs only). The harness skips them itself.
set -euo pipefail
cd "$(dirname "$0")/.."

# The native end-to-end harness needs the native build's packages too; .ci/run has them already.
bash .ci/installMissing.sh --no-install-recommends g++ cmake ninja-build libgtest-dev \
  g++-aarch64-linux-gnu g++-i686-linux-gnu g++-s390x-linux-gnu qemu-user googletest

leg() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

leg "cross: the end-to-end harness, built for this machine" \
  bash -c 'cmake --preset cross-e2e >/dev/null && cmake --build --preset cross-e2e'

for target in arm64 i386 s390x; do
  leg "$target: cross-build, unit tests under qemu" cmake --workflow --preset "$target"
  leg "$target: the end-to-end tables against its programs under qemu" \
    ctest --preset "$target-e2e"
done

# The scanners find a run's end from the end of a word that matches the byte order, so
# their exhaustive tables must have run on the big-endian target: their names say so.
ran=$(grep -c 'Test: Characters/Scanner[.].*OnBigEndian$' build/s390x/Testing/Temporary/LastTest.log || true)
echo "s390x: $ran scanner tables ran big-endian"
if [ "$ran" -eq 0 ]; then
  echo "FAILED: no scanner table ran on the big-endian target"
  exit 1
fi
