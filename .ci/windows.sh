#!/usr/bin/env bash
# The Windows leg of CI, under wine: the programs and unit tests cross-built with MinGW-w64, the
# shared end-to-end tables, and a few rows of exact bytes and statuses of its own (CR LF, dropped
# carriage returns, byte 26). Wine starts first, so that no test waits on its first start or
# races its server's exit; however the leg ends, wine stops and the starts it lost are reported.
set -euo pipefail
cd "$(dirname "$0")/.."
bash .ci/installMissing.sh --no-install-recommends g++-mingw-w64-x86-64-posix wine wine64 wine64-preloader

build=build/windows
# The prefix is the one the windows build's emulator names (cmake/crossToolchain.cmake).
export WINEPREFIX=$PWD/$build/wineprefix WINEDEBUG=-all WINEARCH=win64
export CONSOLE_WINE_LOST_STARTS=$PWD/$build/lostStarts.log
stopWine() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
mkdir -p "$WINEPREFIX" "$build/checks"
: >"$CONSOLE_WINE_LOST_STARTS"
trap 'echo "== windows: $(grep -c . "$CONSOLE_WINE_LOST_STARTS") start(s) lost by wine before the program was loaded, and made again"
      sed "s/^/  /" "$CONSOLE_WINE_LOST_STARTS"
      stopWine' EXIT

echo "== windows: start wine"
stopWine  # a server left over from an interrupted run would refuse a second start
# Neither the server nor wine's services may hold this script's output open.
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1

echo "== windows: configure, build, unit tests under wine"
cmake --workflow --preset windows

echo "== windows: the end-to-end tables against the .exe files under wine"
# The release build's end-to-end tests (built by .ci/run), given by the test preset the .exe
# files' folder, the emulator, the suffix and the CR LF line ends.
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build --preset e2e
ctest --preset windows-e2e

echo "== windows: the programs' exact bytes under wine"
failures=0 scratch=$build/checks
# check <name> <input> <expected output> <status> <program> [arguments...], input and output as
# printf formats. The input is a fifo held open, so that the program can end only by itself (at a
# byte 26, say); the timeout is a safety net against a hang, not a limit any row comes near.
check() {
  local name=$1 input=$2 expected=$3 status=$4 actual=0
  shift 4
  rm -f "$scratch/in" && mkfifo "$scratch/in"
  exec 3<>"$scratch/in"
  printf "$input" >&3
  timeout 60 cmake/runUnderWine.sh "$build/$1" "${@:2}" <"$scratch/in" >"$scratch/out" || actual=$?
  exec 3>&-
  printf "$expected" >"$scratch/expected"
  if cmp -s "$scratch/out" "$scratch/expected" && [ "$actual" -eq "$status" ]; then
    echo "ok $name"
  else
    echo "FAILED $name: status $actual (expected $status)"
    echo "  got:      $(od -An -c "$scratch/out" | tr -s ' ' | tr -d '\n')"
    echo "  expected: $(od -An -c "$scratch/expected" | tr -s ' ' | tr -d '\n')"
    failures=$((failures + 1))
  fi
}

fp='Enter a floating point value: ' int='Enter an integer value: ' yn='Type Y for yes, N for no: '
check "numecho reads CR LF lines" '1.5\r\n7\r\n' \
  "${fp}Value entered is: 1.5\r\n${int}Value entered is: 7\r\n" 0 programs/numecho.exe
check "numconv drops a lone CR inside a word" 'a\rb\r\n3\r\n' \
  "${fp}Original entry: ab\r\nAfter converting to double: 0\r\n${int}Original entry: 3\r\nAfter converting to long: 3\r\n" \
  0 programs/numconv.exe
check "numecho ends at a byte 26 in mid-line" '2.5\x1a9\r\n' \
  "${fp}Value entered is: 2.5\r\n${int}Value entered is: 0\r\n" 0 programs/numecho.exe
check "yesno ends at a byte 26 after a zero byte" '\0\x1a\ny\n' "$yn" 0 programs/yesno.exe
check "yesno answers yes on a CR LF line" 'y\r\n' "$yn" 1 programs/yesno.exe
check "reporter code 256 ends with status 0" '' '\r\n\r\nERROR 256: Unknown cause\r\n' 0 \
  tests/items/reporterProbe.exe r=256
check "reporter code -1 ends with status 255" '' '\r\n\r\nERROR -1: Unknown cause\r\n' 255 \
  tests/items/reporterProbe.exe r=-1
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
