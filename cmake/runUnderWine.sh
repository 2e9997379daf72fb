#!/bin/sh
# Starts a cross-built Windows program under wine, quietly, in the prefix WINEPREFIX names;
# ctest and the end-to-end tests start every .exe through this (the windows build's emulator).
# The prefix is booted first with wine's streams on /dev/null: the services the first program
# of a prefix starts inherit its streams and outlive it, and a test reading the program's
# output through a pipe would wait for an end that never comes.
#
# Wine now and then ends, with a status of its own and nothing written, before it has loaded
# the program: such a start is made again, at most twice more. Wine's trace of the modules it
# loads names the program's image before any of the program has run or read its input, so a
# run whose trace names it is the program's and stands. Each lost start is recorded as a line
# in the file CONSOLE_WINE_LOST_STARTS names, when set. Wine's standard error, less the
# trace, is passed on after the run.
export WINEDEBUG=-all
wineboot </dev/null >/dev/null 2>&1 || true

messages=$(mktemp "${TMPDIR:-/tmp}/runUnderWine.XXXXXX") || exit 125
trap 'rm -f "$messages"' EXIT
for attempt in 1 2 3; do
  WINEDEBUG=-all,+loaddll wine "$@" 2>"$messages"
  status=$?
  # The trace line of the program's image: 'trace:loaddll:... Loaded L"<path of the .exe>"'.
  grep -q ':trace:loaddll:.* Loaded L"[^"]*\.[eE][xX][eE]"' "$messages" && break
  [ -z "${CONSOLE_WINE_LOST_STARTS:-}" ] ||
    echo "lost start $attempt of $1: status $status, $(tr '\n' ' ' <"$messages")" >>"$CONSOLE_WINE_LOST_STARTS"
done
grep -v ':trace:loaddll:' "$messages" >&2
exit "$status"
