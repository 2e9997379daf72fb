#!/usr/bin/env bash
# Passes when checkHardening.sh rejects PROGRAM and names the protection that it lacks.
# usage: expectMissing.sh PROGRAM WHAT-THE-CHECK-SAYS
set -uo pipefail
program=$1 expected=$2
output=$(bash "$(dirname "$0")/checkHardening.sh" "$program")
status=$?
echo "$output"
[ "$status" -ne 0 ] || { echo "the check passed $program"; exit 1; }
grep -qF -- "$expected" <<<"$output" || { echo "the check did not say: $expected"; exit 1; }
