#!/usr/bin/env bash
# Reads each linked program named and fails when a protection the build gives every program
# is missing: a position-independent executable (ELF type DYN, flagged PIE), relocated data
# made read-only after start (GNU_RELRO) with every symbol bound at start (BIND_NOW), the
# stack protector's failure call, no segment both writable and executable, the ELF headers
# and the read-only data outside the executable segment, and a stack that is not executable.
# Only readelf (binutils) is used. Prints one line per missing protection.
# usage: checkHardening.sh PROGRAM...
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
# shellcheck source=report.sh
source "$(dirname "$0")/report.sh"

status=0
for binary in "$@"; do
  if ! header=$(readelf -hW "$binary" 2>&1); then
    echo "FAIL $binary: not an ELF file: $header"
    status=1
    continue
  fi
  segments=$(readelf -lW "$binary")
  dynamic=$(readelf -dW "$binary")
  symbols=$(readelf -sW "$binary")
  problems=()
  grep -qE '^ *Type: +DYN ' <<<"$header" ||
    problems+=("not position independent: ELF type $(sed -n 's/^ *Type: *//p' <<<"$header")")
  grep -qE '\(FLAGS_1\).* PIE' <<<"$dynamic" ||
    problems+=("not flagged as a position-independent executable (FLAGS_1 without PIE)")
  grep -qE '^ *GNU_RELRO ' <<<"$segments" ||
    problems+=("no read-only relocations (no GNU_RELRO segment)")
  grep -qE '\(FLAGS\).* BIND_NOW|\(FLAGS_1\).* NOW' <<<"$dynamic" ||
    problems+=("symbols bound lazily (no BIND_NOW)")
  grep -qE ' __stack_chk_fail(@|$)' <<<"$symbols" ||
    problems+=("no stack protector (nothing calls __stack_chk_fail)")
  # The program headers in order, then the sections each one holds: the segment rules.
  while IFS= read -r problem; do
    [ -n "$problem" ] && problems+=("$problem")
  done < <(awk '
    /^Program Headers:/ { inHeaders = 1; next }
    /Section to Segment mapping:/ { inHeaders = 0; inMapping = 1; next }
    inHeaders && /^ +[A-Z_]+ +0x/ {
      flags = ""
      for (i = 7; i < NF; ++i) flags = flags $i
      type[count] = $1; offset[count] = $2; flag[count] = flags; ++count
    }
    inMapping && /^ +[0-9]+ / { index_ = $1 + 0; sections[index_] = " " $0 " " }
    END {
      stack = 0
      for (i = 0; i < count; ++i) {
        executable = flag[i] ~ /E/
        if (type[i] == "GNU_STACK") {
          stack = 1
          if (executable) print "executable stack (GNU_STACK " flag[i] ")"
        }
        if (type[i] != "LOAD" || !executable) continue
        if (flag[i] ~ /W/) print "a segment both writable and executable (LOAD " flag[i] ")"
        if (offset[i] ~ /^0x0+$/) print "ELF headers in the executable segment"
        if (sections[i] ~ / \.rodata /) print "read-only data in the executable segment"
      }
      if (!stack) print "no GNU_STACK segment (the stack would be executable)"
    }' <<<"$segments")
  report "$binary" "${problems[@]}"
done
exit $status
