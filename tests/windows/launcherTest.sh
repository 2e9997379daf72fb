#!/bin/sh
# The Windows launcher (cmake/runUnderWine.sh) against a stand-in for wine: a start that
# wine loses before it loads the program is made again, and recorded; a run in which the
# program was loaded stands as it ended, whatever its status; the program's input, output
# and status pass through untouched, and wine's messages reach standard error without its
# module trace.
#
# usage: launcherTest.sh <path of runUnderWine.sh>
launcher=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# The stand-in: each call counts itself; the first $LOSE calls end with status 1 and one
# message, having read nothing, as wine does when it fails to start a program; the others
# trace the program's image, echo the input after $OUTPUT and end with $STATUS.
cat >"$work/bin/wine" <<'STUB'
#!/bin/sh
echo x >>"$STUB_CALLS"
calls=$(wc -l <"$STUB_CALLS")
if [ "$calls" -le "$LOSE" ]; then
  echo "wine: a start lost on purpose" >&2
  exit 1
fi
echo "0024:trace:loaddll:build_module Loaded L\"Z:\\\\work\\\\$1\" at 0000000140000000: native" >&2
echo "0024:trace:loaddll:build_module Loaded L\"C:\\\\windows\\\\system32\\\\kernel32.dll\" at 000000007B600000: builtin" >&2
[ -z "$MESSAGE" ] || echo "$MESSAGE" >&2
printf '%s' "$OUTPUT"
cat
exit "$STATUS"
STUB
printf '#!/bin/sh\nexit 0\n' >"$work/bin/wineboot"
chmod +x "$work/bin/wine" "$work/bin/wineboot"

failures=0
# row <name> <lost starts> <status> <output> <message> <input> <expected status>
#     <expected output> <expected calls> <expected recorded lines> <expected standard error>
row() {
  rm -f "$work/calls" "$work/lost"
  touch "$work/calls"
  actual=0
  printf '%s' "$6" | PATH="$work/bin:$PATH" STUB_CALLS="$work/calls" LOSE=$2 STATUS=$3 \
    OUTPUT=$4 MESSAGE=$5 CONSOLE_WINE_LOST_STARTS="$work/lost" \
    sh "$launcher" probe.exe >"$work/out" 2>"$work/err" || actual=$?
  calls=$(wc -l <"$work/calls")
  lost=0
  [ ! -f "$work/lost" ] || lost=$(wc -l <"$work/lost")
  err=$(cat "$work/err")
  if [ "$actual" -ne "$7" ] || [ "$(cat "$work/out")" != "$8" ] || [ "$calls" -ne "$9" ] ||
     [ "$lost" -ne "${10}" ] || [ "$err" != "${11}" ]; then
    echo "FAILED $1: status $actual (expected $7), output '$(cat "$work/out")' (expected '$8'),"
    echo "  $calls starts (expected $9), $lost recorded (expected ${10}), standard error '$err' (expected '${11}')"
    failures=$((failures + 1))
  else
    echo "ok $1"
  fi
}

row "a plain run passes through" 0 0 "out " "" "in" 0 "out in" 1 0 ""
row "the program's own status stands" 0 7 "" "" "" 7 "" 1 0 ""
row "a lost start is made again, with the same input" 1 0 "out " "" "in" 0 "out in" 2 1 ""
row "two lost starts are made again" 2 5 "" "" "" 5 "" 3 2 ""
row "a third lost start ends the run with wine's status and message" 3 0 "out" "" "in" 1 "" 3 3 \
  "wine: a start lost on purpose"
row "a failing program is not started again" 0 3 "partial" "" "" 3 "partial" 1 0 ""
row "wine's messages pass, its trace does not" 0 0 "" "wine: a message of its own" "" 0 "" 1 0 \
  "wine: a message of its own"

if [ "$failures" -ne 0 ]; then
  echo "$failures row(s) failed"
  exit 1
fi
