#!/usr/bin/env bash
# Installs those of the Debian packages named that are not installed yet, after updating the
# package lists; nothing when all are there. --update updates the lists all the same.
# Usage: .ci/installMissing.sh [--update] [--no-install-recommends] package...
set -euo pipefail
update=0 options=() missing=()
[ "${1:-}" != --update ] || { update=1; shift; }
[ "${1:-}" != --no-install-recommends ] || { options=("$1"); shift; }
for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
apt=(apt-get -o DPkg::Lock::Timeout=600 -q)
if [ ${#missing[@]} -gt 0 ] || [ "$update" -eq 1 ]; then
  # Another install on the machine may hold the package manager's locks: wait for them (for
  # ten minutes at most) rather than fail. apt's own timeout covers the install's lock, not the
  # package lists' lock an update takes (apt-get update fails at once): that one is waited for
  # here. Any other failure of the update (a mirror briefly out of step) is tried once more.
  failures=0
  until output=$("${apt[@]}" update 2>&1); do
    echo "$output"
    grep -q "Could not get lock" <<<"$output" && [ "$SECONDS" -lt 600 ] || failures=$((failures + 1))
    [ "$failures" -lt 2 ] || exit 1
    sleep 10
  done
  echo "$output"
fi
[ ${#missing[@]} -eq 0 ] || { echo "Installing: ${missing[*]}" &&
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y "${options[@]}" "${missing[@]}"; }
