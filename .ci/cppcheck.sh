#!/usr/bin/env bash
# Runs cppcheck over the C++ sources of a configured build (its compile_commands.json) and
# over the C measuring programs of scripts/, and fails on any finding.
# Usage: .ci/cppcheck.sh [build folder [folder...]], default build/release and every
# top-level folder with sources; with folders named, only their sources are checked and
# findings in the headers of the other folders are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[ $# -gt 0 ] && shift
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure that build first" >&2
  exit 2
fi
mapfile -t allFolders < <(git ls-files '*.cpp' '*.h' '*.c' | grep / | cut -d/ -f1 | sort -u)
if [ $# -gt 0 ]; then folders=("$@"); else folders=("${allFolders[@]}"); fi

# Findings the tree accepts on purpose, each with its reason, one per line.
suppressions=.ci/cppcheck-suppressions.txt
options=(--enable=warning,style,performance,portability --inline-suppr
         --suppressions-list="$suppressions" --quiet --error-exitcode=1
         --template='{file}:{line}: {severity}: {message} [{id}]')
filters=()
for f in "${folders[@]}"; do
  filters+=(--file-filter="$f/*")
done
for f in "${allFolders[@]}"; do
  if ! printf '%s\n' "${folders[@]}" | grep -qxF -- "$f"; then
    # A folder's headers, named by a relative or an absolute path.
    options+=(--suppress="*:$f/*" --suppress="*:$PWD/$f/*")
  fi
done

status=0
if grep -qE "\"file\": \"$PWD/($(IFS='|'; echo "${folders[*]}"))/.*\\.cpp\"" \
     "$build/compile_commands.json"; then
  cppcheck --project="$build/compile_commands.json" "${filters[@]}" "${options[@]}" \
    --std=c++20 --language=c++ --library=googletest -i "$PWD/build" \
    --cppcheck-build-dir="$(mktemp -d)" -j "$(nproc)" || status=1
fi
mapfile -t cSources < <(git ls-files -- "${folders[@]/%//*.c}")
if [ ${#cSources[@]} -gt 0 ]; then
  cppcheck "${options[@]}" --std=c11 --language=c --library=posix "${cSources[@]}" || status=1
fi
exit "$status"
