#!/usr/bin/env bash
# The Windows leg of continuous integration: cross-builds the programs and unit tests
# with MinGW-w64 and runs them under wine, then checks the programs' exact bytes (CR LF
# line ends, dropped carriage returns, byte 26 ending the input) and exit statuses, with
# the shared end-to-end tables and a few rows of its own.
# Wine runs in a prefix of its own inside the build folder; its server is started, to stay
# up until the end, and the prefix booted before any test, so no test waits on wine's first
# start or races its server's exit; the server is stopped at the end however the script
# ends. A start that wine loses before it loads the program is made again by the launcher
# (cmake/runUnderWine.sh), which records it; the leg ends by saying how many there were.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/installMissing.sh --no-install-recommends g++-mingw-w64-x86-64-posix wine wine64 wine64-preloader

build=build/windows
# The same prefix the emulator of the windows build names (cmake/crossToolchain.cmake).
export WINEPREFIX="$PWD/$build/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win64
# Where the launcher records each start that wine lost.
export CONSOLE_WINE_LOST_STARTS="$PWD/$build/lostStarts.log"

stopWine() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
# The lost starts, however the script ends.
reportLostStarts() {
  local lost=0
  [ ! -s "$CONSOLE_WINE_LOST_STARTS" ] || lost=$(wc -l <"$CONSOLE_WINE_LOST_STARTS")
  echo "== windows: $lost start(s) lost by wine before the program was loaded, and made again"
  [ "$lost" -eq 0 ] || sed 's/^/  /' "$CONSOLE_WINE_LOST_STARTS"
}
trap 'reportLostStarts; stopWine' EXIT

echo "== windows: start wine"
mkdir -p "$WINEPREFIX"
: >"$CONSOLE_WINE_LOST_STARTS"
stopWine  # a server left over from an interrupted run would refuse a second start
# Neither the server nor wine's services may hold this script's output open.
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1

echo "== windows: configure, build, unit tests under wine"
cmake --workflow --preset windows

echo "== windows: the end-to-end tables against the .exe files under wine"
# The harness is the release build's end-to-end tests (.ci/run has built them already);
# the test preset gives it the .exe files' folder, the emulator, the suffix and the CR LF
# line ends.
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build --preset e2e
ctest --preset windows-e2e

echo "== windows: the programs' exact bytes under wine"
failures=0
# check <name> <open|closed> <input as printf format> <expected output as printf
#       format> <status> <program> [arguments...]
# With "open" standard input is a fifo that this script holds open, so the program can
# end only by itself (the byte 26 rows); with "closed" the input ends after its bytes.
# The timeout is a safety net against a hang, not a limit any row comes near.
check() {
  local name=$1 mode=$2 input=$3 expected=$4 status=$5
  shift 5
  local dir actual=0
  dir=$(mktemp -d)
  if [ "$mode" = open ]; then
    mkfifo "$dir/in"
    exec 3<>"$dir/in"
    printf "$input" >&3
    timeout 60 cmake/runUnderWine.sh "$build/$1" "${@:2}" <"$dir/in" >"$dir/out" || actual=$?
    exec 3>&-
  else
    printf "$input" | timeout 60 cmake/runUnderWine.sh "$build/$1" "${@:2}" >"$dir/out" || actual=$?
  fi
  printf "$expected" >"$dir/expected"
  if ! cmp -s "$dir/out" "$dir/expected" || [ "$actual" -ne "$status" ]; then
    echo "FAILED $name: status $actual (expected $status)"
    echo "  got:      $(od -An -c "$dir/out" | tr -s ' ' | tr -d '\n')"
    echo "  expected: $(od -An -c "$dir/expected" | tr -s ' ' | tr -d '\n')"
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
  rm -rf "$dir"
}

fp='Enter a floating point value: '
int='Enter an integer value: '
yn='Type Y for yes, N for no: '
check "numecho reads CR LF lines" closed '1.5\r\n7\r\n' \
  "${fp}Value entered is: 1.5\r\n${int}Value entered is: 7\r\n" 0 programs/numecho.exe
check "numconv drops a lone CR inside a word" closed 'a\rb\r\n3\r\n' \
  "${fp}Original entry: ab\r\nAfter converting to double: 0\r\n${int}Original entry: 3\r\nAfter converting to long: 3\r\n" \
  0 programs/numconv.exe
check "numecho ends at a byte 26 in mid-line, input left open" open '2.5\x1a9\r\n' \
  "${fp}Value entered is: 2.5\r\n${int}Value entered is: 0\r\n" 0 programs/numecho.exe
check "yesno ends at a byte 26 after a zero byte" open '\0\x1a\ny\n' "$yn" 0 programs/yesno.exe
check "yesno answers yes on a CR LF line" closed 'y\r\n' "$yn" 1 programs/yesno.exe
check "reporter code 256 ends with status 0" closed '' \
  '\r\n\r\nERROR 256: Unknown cause\r\n' 0 tests/items/reporterProbe.exe r=256
check "reporter code -1 ends with status 255" closed '' \
  '\r\n\r\nERROR -1: Unknown cause\r\n' 255 tests/items/reporterProbe.exe r=-1

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
