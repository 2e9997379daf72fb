#!/usr/bin/env bash
# Fails when a package's file is a path that another package ships. OWN-LIST holds the
# package's paths and each OTHER-LIST another package's, one a line, in dpkg's form
# (/usr/bin/yesno) or tar's (./usr/bin/yesno, folders ending in "/"). Folders may be shared;
# files and links may not. /bin, /sbin and /lib* are the folders under /usr of the same names
# (merged /usr), so /bin/yesno is /usr/bin/yesno. Prints each shared path with the list that
# ships it.
# usage: sharedPaths.sh OWN-LIST OTHER-LIST...
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OWN-LIST OTHER-LIST..." >&2; exit 2; }
awk '
  # The path as an absolute one under /usr where merged /usr makes it so; "" for the root.
  function normalised(path) {
    sub(/^\.\//, "/", path)
    sub(/^\.$/, "/", path)
    if (path ~ /^\/(bin|sbin|lib[^\/]*)(\/|$)/) path = "/usr" path
    return path
  }
  FILENAME == ARGV[1] {
    path = normalised($0)
    if (path != "" && path !~ /\/$/) own[path] = 1
    next
  }
  {
    path = normalised($0)
    sub(/\/$/, "", path)
    if (path in own) { print FILENAME ": " path; found = 1 }
  }
  END { exit found }
' "$@"
