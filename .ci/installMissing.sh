#!/usr/bin/env bash
# Installs those of the Debian packages named that are not installed yet, after updating the
# package lists; nothing when all are there. --update updates the lists all the same.
# Usage: .ci/installMissing.sh [--update] [--no-install-recommends] package...
set -euo pipefail
update=0
if [ "${1:-}" = "--update" ]; then
  update=1
  shift
fi
options=()
if [ "${1:-}" = "--no-install-recommends" ]; then
  options+=("$1")
  shift
fi
lock=(-o DPkg::Lock::Timeout=600)
missing=()
for p in "$@"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "$update" -eq 1 ]; then
  # Another install on the machine may hold the package manager's locks: wait for them (up
  # to ten minutes) rather than fail. apt's own timeout covers the install's lock; the
  # update's lock (of the package lists) is waited for here. Any other failure of the update
  # (a mirror briefly out of step) is tried once more.
  waited=0
  retried=0
  until output=$(apt-get "${lock[@]}" update -q 2>&1); do
    echo "$output"
    if grep -q "Could not get lock" <<<"$output" && [ "$waited" -lt 600 ]; then
      sleep 5
      waited=$((waited + 5))
    elif [ "$retried" -eq 0 ]; then
      echo "apt-get update failed; trying once more"
      retried=1
      sleep 10
    else
      exit 1
    fi
  done
  echo "$output"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -q "${options[@]}" "${missing[@]}"
fi
