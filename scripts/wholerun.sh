#!/usr/bin/env bash
# Whole-run timing: each program's run from exec to exit on a fixed input from a pipe, against a
# C program that reads the same input through stdio and writes the same bytes with the same
# status, built with the default cc, -O2 and the protections of the build (its
# hardeningFlags.txt). Both run as copies in a temporary folder, as an install copies them (a file
# just written by the linker runs about 1% slower), alternating in one process, pinned to the last
# CPU this shell may use. Prints a Markdown table for each build folder given.
# usage: scripts/wholerun.sh [-r ROUNDS] BUILD-DIR...     e.g. scripts/wholerun.sh build/release build/static
set -euo pipefail
rounds=1000
if [ "${1:-}" = "-r" ]; then rounds=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [-r ROUNDS] BUILD-DIR..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/spawntime" "$(dirname "$0")/spawntime.c"
cpu=$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')

# program name | its input (printf format) | whether it reads standard input
programs=("textitems||0" "itemlife||0" "xortable|1234 15\n|1" "numecho|123456789\n2147483648\n|1"
          "numconv|1.5e3 -70000\n|1" "yesno|y\n|1")

# makeReference <name> <status> <reads>: a C program that reads what <name> read (when it reads)
# and writes the bytes it wrote (<name>.out), ending with its status; linked, then copied.
makeReference() {
  { echo '#include <stdio.h>'
    echo "static const char out[] = \"$(od -An -v -tx1 "$work/$1.out" | tr -d ' \n' | sed 's/../\\x&/g')\";"
    echo 'int main(void) {'
    [ "$3" = 0 ] || echo '    char line[256]; while (fgets(line, sizeof line, stdin) != NULL) {}'
    echo "    fwrite(out, 1, sizeof out - 1, stdout); return $2; }"; } >"$work/$1-ref.c"
  # shellcheck disable=SC2086 # the flags are a list of words
  cc -O2 $referenceFlags -o "$work/$1-ref.linked" "$work/$1-ref.c"
  cp "$work/$1-ref.linked" "$work/$1-ref"
}

# System calls of one run, counted over the whole process (strace -f, one line per call).
syscalls() {
  strace -f -o "$work/trace" "$1" <"$2" >/dev/null 2>&1 || true
  grep -vc -e '^[0-9]* *+++ ' -e '^[0-9]* *--- ' "$work/trace"
}

sharedLibraries() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ' | grep . || echo 'none (static)'; }

echo "Whole run on a fixed input from a pipe, output to /dev/null, pinned to CPU $cpu;"
echo "median of $rounds alternating runs each; ratio = median of the per-round ratios."
echo
for build in "$@"; do
  referenceFlags=$(cat "$build/hardeningFlags.txt" 2>/dev/null) ||
    { echo "$build/hardeningFlags.txt is missing: configure $build again" >&2; exit 1; }
  printf '### `%s`\n\nC reference: `cc -O2 %s`\n\n' "$build" "$referenceFlags"
  echo "| program | ratio to C | program | C reference | size (bytes) | shared libraries | system calls (C) |"
  echo "|---|---|---|---|---|---|---|"
  for entry in "${programs[@]}"; do
    IFS='|' read -r name input reads <<<"$entry"
    binary=$work/$name in=$work/$name.in status=0
    cp "$build/programs/$name" "$binary"
    printf "$input" >"$in"
    "$binary" <"$in" >"$work/$name.out" 2>/dev/null || status=$?
    makeReference "$name" "$status" "$reads"
    cmp -s <("$binary-ref" <"$in") "$work/$name.out" ||
      { echo "$name: the reference does not write the same bytes" >&2; exit 1; }
    read -r programNs referenceNs ratio < <(taskset -c "$cpu" "$work/spawntime" "$rounds" "$in" "$binary" "$binary-ref")
    printf '| %s | %s | %.0f µs | %.0f µs | %s | %s | %s (%s) |\n' "$name" "$ratio" \
      "$(bc -l <<<"$programNs / 1000")" "$(bc -l <<<"$referenceNs / 1000")" "$(stat -c %s "$binary")" \
      "$(sharedLibraries "$binary")" "$(syscalls "$binary" "$in")" "$(syscalls "$binary-ref" "$in")"
  done
  echo
done
