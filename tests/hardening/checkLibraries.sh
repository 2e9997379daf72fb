#!/usr/bin/env bash
# Reads each linked program named and fails when it needs a shared library beyond the C
# library and its loader (its DT_NEEDED entries), or when the C++ runtime's exception
# support is linked in (__cxa_throw, the catch calls, the personality routine, and in a
# dynamically linked program the unwinder's _Unwind_ calls): the programs throw nothing, and either is code to load,
# relocate and bind at every start. Only readelf (binutils) is used. Prints one line per
# finding.
# usage: checkLibraries.sh PROGRAM...
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
# shellcheck source=report.sh
source "$(dirname "$0")/report.sh"

status=0
for binary in "$@"; do
  if ! dynamic=$(readelf -dW "$binary" 2>&1); then
    echo "FAIL $binary: not an ELF file: $dynamic"
    status=1
    continue
  fi
  problems=()
  while read -r library; do
    case $library in
      "" | libc.so.* | ld-linux*.so.* | ld64.so.* | ld.so.*) ;;  # the loader: its name by machine
      *) problems+=("needs $library beyond the C library") ;;
    esac
  done < <(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic")
  # Every symbol the file names, defined or wanted, without its version; a machine's own
  # note in brackets before the name (POWER's "[<localentry>: 8]") is dropped first, so
  # that the name is the eighth field everywhere. A fully static program carries the C
  # library's own copy of the unwinder (its backtrace and thread cancellation use it), so
  # there the C++ runtime's part alone counts. So it does on 32-bit ARM: there every object
  # of the static C++ runtime (the type information of a class with virtual functions, for
  # one) has an entry in the ARM unwinding index that names a personality routine of the
  # ABI, and that brings libgcc's unwinder core along, linked in and hidden, with no
  # library or binding at start.
  support='__cxa_throw|__cxa_begin_catch|__cxa_rethrow|__gxx_personality_v0'
  if grep -q '(NEEDED)' <<<"$dynamic" && ! readelf -hW "$binary" | grep -qE '^ *Machine: +ARM$'; then
    support="$support|_Unwind_[A-Za-z_]+"
  fi
  while read -r symbol; do
    problems+=("exception support linked in: $symbol")
  done < <(readelf -sW "$binary" |
           awk '{ gsub(/ \[[^]]*\]/, "") } NF >= 8 { sub(/@.*/, "", $8); print $8 }' | sort -u |
           grep -E "^($support)\$" || true)
  report "$binary" "${problems[@]}"
done
exit $status
