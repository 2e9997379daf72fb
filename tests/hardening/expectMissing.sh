#!/usr/bin/env bash
# Passes when CHECK (one of the checks beside this script) rejects PROGRAM and says why.
# usage: expectMissing.sh CHECK PROGRAM WHAT-THE-CHECK-SAYS
set -uo pipefail
check=$1 program=$2 expected=$3
output=$(bash "$(dirname "$0")/$check" "$program")
status=$?
echo "$output"
[ "$status" -ne 0 ] || { echo "$check passed $program"; exit 1; }
grep -qF -- "$expected" <<<"$output" || { echo "$check did not say: $expected"; exit 1; }
