#!/usr/bin/env bash
# Reading speed and peak memory of the programs on one very long run of input (a long line,
# or a hundred million empty lines), against a C program (scan.c) that reads the same file
# in 64 KiB chunks and scans every byte. Prints Markdown tables: speed as a ratio to the C
# program (C time / program time, higher is better), the time at a tenth of the size (linear
# time gives 10x), peak resident memory against the length of the run, and the page faults
# of a run (each costs microseconds).
#
# usage: scripts/reading.sh [-n RUNS] [-s SCALE] [-p] [BUILD-DIR]     (default build/release)
# SCALE divides every input size (e.g. -s 10 for a quick run); -p gives every run its input
# through a pipe (from cat) instead of the file itself. The inputs are made in a
# temporary folder (about 1.4 GB at full size) and removed afterwards. Runs alternate between
# the program and the C program; the median of RUNS runs each is reported.
set -euo pipefail

runs=3
scale=1
pipe=0
while getopts "n:s:p" option; do
  case $option in
    n) runs=$OPTARG ;;
    s) scale=$OPTARG ;;
    p) pipe=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=${1:-build/release}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/scan" "$here/scan.c"
[ -x /usr/bin/time ] || { echo "needs GNU time (package time) at /usr/bin/time" >&2; exit 2; }
cpu=$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')

# One input file: COUNT copies of a byte, with text before and after it (byte and text may
# hold escapes such as \n).
makeInput() {
  local file=$1 head=$2 byte=$3 count=$4 tail=$5
  python3 - "$file" "$head" "$byte" "$count" "$tail" <<'PY'
import sys
path, head, byte, count, tail = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
unescape = lambda text: text.encode().decode('unicode_escape').encode('latin-1')
block = unescape(byte) * (1 << 20)
with open(path, 'wb') as f:
    f.write(head.encode())
    full, rest = divmod(count, len(block))
    for _ in range(full):
        f.write(block)
    f.write(block[:rest])
    f.write(unescape(tail))
PY
}

# Prints "<seconds> <peak KiB> <page faults>" of one run with the file on standard input (wall
# time taken around the run, peak memory and minor page faults from GNU time, whose last output
# line they are).
measure() {
  local binary=$1 input=$2 start end
  start=$EPOCHREALTIME
  if [ "$pipe" -eq 1 ]; then
    cat "$input" | taskset -c "$cpu" /usr/bin/time -f "%M %R" -o "$work/time" "$binary" >/dev/null 2>&1 || true
  else
    taskset -c "$cpu" /usr/bin/time -f "%M %R" -o "$work/time" "$binary" <"$input" >/dev/null 2>&1 || true
  fi
  end=$EPOCHREALTIME
  echo "$(echo "$end - $start" | bc -l) $(tail -n 1 "$work/time")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Median program time, median C time, and the program's median peak memory and page faults,
# over alternating runs.
compare() {
  local binary=$1 input=$2 i
  : >"$work/p" ; : >"$work/c" ; : >"$work/m" ; : >"$work/f"
  for ((i = 0; i < runs; ++i)); do
    read -r t m f < <(measure "$binary" "$input"); echo "$t" >>"$work/p"; echo "$m" >>"$work/m"; echo "$f" >>"$work/f"
    read -r t m f < <(measure "$work/scan" "$input"); echo "$t" >>"$work/c"
  done
  echo "$(median <"$work/p") $(median <"$work/c") $(median <"$work/m") $(median <"$work/f")"
}

# program, text before the long run, the byte repeated, its length in bytes, text after it,
# what the long run is, and the target speed ratio
cases=(
  "yesno||' '|$((1000000000 / scale))|y\n|blanks skipped|0.8"
  "yesno||\n|$((100000000 / scale))|y\n|empty lines skipped|0.8"
  "numecho||1|$((100000000 / scale))|\n5\n|number|0.8"
  "numecho||1|$((200000000 / scale))|\n5\n|number|0.8"
  "xortable||1|$((100000000 / scale))| 15\n|number|0.5"
  "numconv||7|$((100000000 / scale))| 2\n|word|0.8"
)

source="a file"
[ "$pipe" -eq 1 ] && source="a pipe"
echo "Build \`$build\`, pinned to CPU $cpu, median of $runs alternating runs, input from $source."
echo
echo "| program | long run | length | program | C scan | speed ratio (target) | time at a tenth | peak RSS | RSS over the line | page faults |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for entry in "${cases[@]}"; do
  IFS='|' read -r name head byte count tail what target <<<"$entry"
  byte=${byte//\'/}
  makeInput "$work/in" "$head" "$byte" "$count" "$tail"
  read -r pt ct mem faults < <(compare "$build/programs/$name" "$work/in")
  makeInput "$work/in" "$head" "$byte" "$((count / 10))" "$tail"
  read -r pt10 _ _ _ < <(compare "$build/programs/$name" "$work/in")
  rm -f "$work/in"
  awk -v n="$name" -v w="$what" -v c="$count" -v pt="$pt" -v ct="$ct" -v t="$target" \
      -v pt10="$pt10" -v m="$mem" -v f="$faults" 'BEGIN {
    ratio = (pt > 0) ? ct / pt : 0
    printf "| %s | %s | %d MB | %.3f s (%.2f ns/B) | %.3f s | %.2f (%s) | %.3f s (%.1fx less) | %.1f MB | %+.1f MB | %d |\n",
      n, w, c / 1e6, pt, pt * 1e9 / c, ct, ratio, t, pt10, (pt10 > 0) ? pt / pt10 : 0,
      m * 1024 / 1e6, (m * 1024 - c) / 1e6, f
  }'
done
