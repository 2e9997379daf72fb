#!/usr/bin/env bash
# Reading speed and peak memory of the programs on very long input, against a C program (scan.c)
# that reads it in 64 KiB chunks and tests every byte for whitespace, as a Markdown table. Each
# case runs from the file and from a pipe (cat), cold (after three idle seconds) or warm (straight
# after a run of the C scan), the C scan the same way beside it, pinned to the last CPU the script
# may use (taskset -c 13 scripts/reading.sh).
# usage: scripts/reading.sh [-n RUNS] [-s SCALE] [BUILD-DIR]      (default build/release)
# SCALE divides every input size (-s 10 for a quick run; up to 1 GB at full size, in a temporary
# folder).
set -euo pipefail
runs=3 scale=1
while getopts "n:s:" option; do
  case $option in n) runs=$OPTARG ;; s) scale=$OPTARG ;; *) exit 2 ;; esac
done
shift $((OPTIND - 1))
build=${1:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/scan" "$(dirname "$0")/scan.c"
[ -x /usr/bin/time ] || { echo "needs GNU time (package time) at /usr/bin/time" >&2; exit 2; }
cpu=$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')

# "<seconds> <peak KiB>" of one run of BINARY on the input, from the file or a pipe.
run() {
  local binary=$1 start=$EPOCHREALTIME timed=(taskset -c "$cpu" /usr/bin/time -f %M -o "$work/time")
  if [ "$2" = pipe ]; then
    cat "$work/in" | "${timed[@]}" "$binary" >/dev/null 2>&1 || true
  else
    "${timed[@]}" "$binary" <"$work/in" >/dev/null 2>&1 || true
  fi
  echo "$(bc -l <<<"$EPOCHREALTIME - $start") $(tail -n 1 "$work/time")"
}

# compare <binary> <file|pipe> <cold|warm>: "<C time / program time> <program time> <program
# peak MB>", medians over RUNS runs of the program and of the C scan, a line of both each run.
compare() {
  for ((i = 0; i < runs; ++i)); do
    if [ "$3" = cold ]; then sleep 3; else run "$work/scan" "$2" >/dev/null; fi
    run "$1" "$2"
    [ "$3" = warm ] || sleep 3
    run "$work/scan" "$2"
  done | paste -d' ' - - | python3 -c 'import statistics, sys
p, m, c, _ = (statistics.median(map(float, column)) for column in zip(*map(str.split, sys.stdin)))
print(f"{c / p:.2f} {p:.3f} {m * 1024 / 1e6:.1f}")'
}

# program | input | the byte repeated | its length in bytes | text after it (printf format)
cases=(
  "numecho|a number|1|$((100000000 / scale))|\n5\n"
  "numecho|a number|1|$((400000000 / scale))|\n5\n"
  "xortable|a number|1|$((200000000 / scale))| 15\n"
  "yesno|a line|y|$((200000000 / scale))|\n"
  "yesno|blanks| |$((1000000000 / scale))|y\n"
)

echo "Build \`$build\`, CPU $cpu, median of $runs runs; C scan time / program time (program time)."
echo
echo "| program | input | length | file, cold | file, warm | pipe, cold | pipe, warm | peak RSS |"
echo "|---|---|---|---|---|---|---|---|"
for entry in "${cases[@]}"; do
  IFS='|' read -r name what byte count tail <<<"$entry"
  { head -c "$count" /dev/zero | tr '\0' "$byte"; printf "$tail"; } >"$work/in"
  row="| $name | $what | $((count / 1000000)) MB"
  for way in "file cold" "file warm" "pipe cold" "pipe warm"; do
    read -r ratio seconds mem < <(compare "$build/programs/$name" $way)
    row="$row | $ratio ($seconds s)"
  done
  echo "$row | $mem MB |"
done
