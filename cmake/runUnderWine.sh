#!/bin/sh
# The windows build's emulator: ctest and the end-to-end tests start every .exe through it,
# under wine, quietly, in the prefix WINEPREFIX names. The prefix is booted first with wine's
# streams on /dev/null: the services a prefix's first program starts inherit its streams and
# outlive it, and a reader of the program's output through a pipe would wait for ever.
# Wine now and then loses a start: it ends, with a status of its own and nothing written, before
# it loads the program. Its module trace names the program's image before any of it runs, so a
# run without that line is made again, at most twice more, and recorded as a line in the file
# CONSOLE_WINE_LOST_STARTS names, when set. Wine's standard error, less the trace, follows.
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
