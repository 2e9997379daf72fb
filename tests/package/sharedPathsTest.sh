#!/usr/bin/env bash
# sharedPaths.sh on small lists: each row gives the package's own paths, another package's,
# and the path the check must report (empty: the check passes).
set -euo pipefail
check=$(dirname "$0")/sharedPaths.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# name | own paths (";" between) | the other package's | the shared path reported
rows=(
  "sameFile|./usr/bin/numconv|/usr/bin/numconv|/usr/bin/numconv"
  "mergedUsrAlias|./usr/bin/yesno|/bin/yesno|/usr/bin/yesno"
  "mergedUsrLibrary|/usr/lib64/x.so|/lib64/x.so|/usr/lib64/x.so"
  "linkOverFile|./usr/share/doc/p-dbgsym|/usr/share/doc/p-dbgsym|/usr/share/doc/p-dbgsym"
  "foldersOnly|./;./usr/;./usr/bin/|/;/usr;/usr/bin|"
  "otherNames|./usr/bin/console-numconv;./usr/bin/numecho|/usr/bin/numconv;/usr/bin/numecho2|"
  "fileOverFolder|./usr/bin/yes|/usr/bin/yes/|/usr/bin/yes"
  "namePrefixOnly|./usr/bin/yes|/usr/bin/yesno;/usr/bin/ye|"
)
failures=0
for row in "${rows[@]}"; do
  IFS='|' read -r name own other expected <<<"$row"
  tr ';' '\n' <<<"$own" >"$scratch/own.list"
  tr ';' '\n' <<<"$other" >"$scratch/other.list"
  : >"$scratch/empty.list"
  status=0
  output=$(bash "$check" "$scratch/own.list" "$scratch/empty.list" "$scratch/other.list") ||
    status=$?
  if [ -z "$expected" ]; then
    [ "$status" -eq 0 ] && [ -z "$output" ] ||
      { echo "FAIL $name: reported '$output' (status $status), expected nothing"; failures=1; }
  else
    [ "$status" -eq 1 ] && [ "$output" = "$scratch/other.list: $expected" ] ||
      { echo "FAIL $name: reported '$output' (status $status), expected $expected"; failures=1; }
  fi
done
exit $failures
