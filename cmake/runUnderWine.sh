#!/bin/sh
# Starts a cross-built Windows program under wine, quietly, in the prefix that WINEPREFIX
# names; ctest and the end-to-end tests start every .exe through this. Standard input and
# output are the program's own; its status is the one it ended with.
#
# The first program of a prefix starts wine's background services, which inherit that
# program's standard streams and outlive it: a test reading the program's output through
# a pipe would then wait for an end that never comes. So the prefix is booted here first,
# with those streams on /dev/null. Booting a prefix that is already up takes a tenth of a
# second; several of these starting at once boot it once.
#
# Wine now and then fails to start a program at all: it ends, with a status of its own and
# nothing written, before it has loaded the program. Such a run says nothing about the
# program, so it is started again, at most twice more. Whether wine got as far as the
# program is read from wine's own trace of the modules it loads, whose first line names
# the program's image: until then no instruction of the program has run and no byte of
# its input has been read, so a second start sees the same input. A run whose trace names
# the program is the program's, and its status and output stand, a failure included.
# Each lost start is recorded as a line in the file CONSOLE_WINE_LOST_STARTS names (when
# it is set), so that the whole leg can say how many runs wine lost.
#
# The programs write nothing to standard error; what wine writes there is passed on after
# the run, without the trace.
export WINEDEBUG=-all
wineboot </dev/null >/dev/null 2>&1 || true

messages=$(mktemp "${TMPDIR:-/tmp}/runUnderWine.XXXXXX") || exit 125
trap 'rm -f "$messages"' EXIT
attempt=1
while :; do
  WINEDEBUG=-all,+loaddll wine "$@" 2>"$messages"
  status=$?
  # The trace line of the program's image: 'trace:loaddll:... Loaded L"<path of the .exe>"'.
  if grep -q ':trace:loaddll:.* Loaded L"[^"]*\.[eE][xX][eE]"' "$messages"; then
    break
  fi
  if [ -n "${CONSOLE_WINE_LOST_STARTS:-}" ]; then
    echo "lost start $attempt of $1: status $status, $(tr '\n' ' ' <"$messages")" \
      >>"$CONSOLE_WINE_LOST_STARTS"
  fi
  if [ "$attempt" -ge 3 ]; then
    break
  fi
  attempt=$((attempt + 1))
done
grep -v ':trace:loaddll:' "$messages" >&2
exit "$status"
