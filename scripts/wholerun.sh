#!/usr/bin/env bash
# Whole-run timing: each program's run from exec to exit, on a fixed input from a pipe, against
# a C program that reads the same input through stdio and writes the same bytes. Prints a
# Markdown table (ratio, times, binary size, shared libraries, system calls per run) for each
# build directory given.
#
# usage: scripts/wholerun.sh [-r ROUNDS] BUILD-DIR...     e.g. scripts/wholerun.sh build/release build/static
# The C references are built with the default cc, -O2 and the protections of the build they
# are compared with (its hardeningFlags.txt, which the configure writes), into a temporary
# folder. Each program is timed as a copy in that folder beside its reference's copy: a file
# just written by the linker runs about 1% slower than the same bytes copied (as an install
# copies them), whichever program it is, and the two must not differ in that. Runs are pinned
# to the last CPU this shell may use; the programs and their references alternate in one
# process.
set -euo pipefail

rounds=1000
if [ "${1:-}" = "-r" ]; then rounds=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [-r ROUNDS] BUILD-DIR..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -O2 -o "$work/spawntime" "$here/spawntime.c"
cpu=$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')

# program name, then its input (printf format), then whether it reads standard input
programs=(
  "textitems||0"
  "itemlife||0"
  "xortable|1234 15\n|1"
  "numecho|123456789\n2147483648\n|1"
  "numconv|1.5e3 -70000\n|1"
  "yesno|y\n|1"
)

# A C program that reads what the program reads (when it reads) and writes the bytes it wrote,
# with the status it ended with.
makeReference() {
  local name=$1 outputFile=$2 status=$3 reads=$4
  python3 - "$outputFile" "$status" "$reads" >"$work/$name-ref.c" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
literal = ''.join('\\x%02x' % b for b in data)
print('#include <stdio.h>')
print('static const char out[] = "%s";' % literal)
print('int main(void) {')
if sys.argv[3] == '1':
    print('    char line[256];')
    print('    while (fgets(line, sizeof line, stdin) != NULL) {}')
print('    fwrite(out, 1, sizeof out - 1, stdout);')
print('    return %s;' % sys.argv[2])
print('}')
PY
  # shellcheck disable=SC2086 # the flags are a list of words
  cc -O2 $referenceFlags -o "$work/$name-ref.linked" "$work/$name-ref.c"
  cp "$work/$name-ref.linked" "$work/$name-ref"
}

# System calls of one run, counted over the whole process (strace -f, one line per call).
syscalls() {
  local binary=$1 input=$2
  strace -f -o "$work/trace" "$binary" <"$input" >/dev/null 2>&1 || true
  grep -vc -e '^[0-9]* *+++ ' -e '^[0-9]* *--- ' "$work/trace"
}

sharedLibraries() {
  local list
  list=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
  echo "${list:-none (static)}"
}

echo "Whole run on a fixed input from a pipe, output to /dev/null, pinned to CPU $cpu;"
echo "median of $rounds alternating runs each; ratio = median of the per-round ratios."
echo
for build in "$@"; do
  [ -f "$build/hardeningFlags.txt" ] ||
    { echo "$build/hardeningFlags.txt is missing: configure $build again" >&2; exit 1; }
  referenceFlags=$(cat "$build/hardeningFlags.txt")
  echo "### \`$build\`"
  echo
  echo "C reference: \`cc -O2 $referenceFlags\`"
  echo
  echo "| program | ratio to C | program | C reference | size (bytes) | shared libraries | system calls (C) |"
  echo "|---|---|---|---|---|---|---|"
  for entry in "${programs[@]}"; do
    IFS='|' read -r name input reads <<<"$entry"
    binary="$work/$name"
    cp "$build/programs/$name" "$binary"
    printf "$input" >"$work/$name.in"
    status=0
    "$binary" <"$work/$name.in" >"$work/$name.out" 2>/dev/null || status=$?
    makeReference "$name" "$work/$name.out" "$status" "$reads"
    cmp -s <("$work/$name-ref" <"$work/$name.in") "$work/$name.out" ||
      { echo "$name: the reference does not write the same bytes" >&2; exit 1; }
    read -r programNs referenceNs ratio < <(taskset -c "$cpu" "$work/spawntime" "$rounds" "$work/$name.in" "$binary" "$work/$name-ref")
    printf '| %s | %s | %.0f µs | %.0f µs | %s | %s | %s (%s) |\n' "$name" "$ratio" \
      "$(echo "$programNs / 1000" | bc -l)" "$(echo "$referenceNs / 1000" | bc -l)" \
      "$(stat -c %s "$binary")" "$(sharedLibraries "$binary")" \
      "$(syscalls "$binary" "$work/$name.in")" "$(syscalls "$work/$name-ref" "$work/$name.in")"
  done
  echo
done
