#!/bin/sh
# Starts a cross-built Windows program under wine, quietly, in the prefix that WINEPREFIX
# names; ctest and the end-to-end tests start every .exe through this.
#
# The first program of a prefix starts wine's background services, which inherit that
# program's standard streams and outlive it: a test reading the program's output through
# a pipe would then wait for an end that never comes. So the prefix is booted here first,
# with those streams on /dev/null. Booting a prefix that is already up takes a tenth of a
# second; several of these starting at once boot it once.
export WINEDEBUG=-all
wineboot </dev/null >/dev/null 2>&1 || true
exec wine "$@"
