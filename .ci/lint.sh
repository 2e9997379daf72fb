#!/usr/bin/env bash
# Static checks: the layout of every C and C++ source against .clang-format, clang-tidy with
# the .clang-tidy files and cppcheck. The C++ sources are checked through the
# compile_commands.json of a configured build (with tests, so the fuzz targets are in it:
# their replay build compiles them with g++); the C measuring programs of scripts/ are
# checked on their own. Fails on any finding.
#
# Usage: .ci/lint.sh [folder...]
#   Checks only the named top-level folders (for example `items numio`), default all of
#   them. Findings in headers are reported for the named folders only.
#   LINT_BUILD names the build folder, default build/lint; it is configured (again) with
#   the release preset each time, so that its compile commands follow the tree's targets.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LINT_BUILD:-build/lint}

bash .ci/installMissing.sh clang-format clang-tidy cppcheck

mapfile -t allFolders < <(git ls-files '*.cpp' '*.h' '*.c' | grep / | cut -d/ -f1 | sort -u)
if [ $# -gt 0 ]; then
  folders=()
  for f in "$@"; do
    f=${f%/}
    if ! printf '%s\n' "${allFolders[@]}" | grep -qxF -- "$f"; then
      echo "lint.sh: '$f' is not a top-level folder with sources (${allFolders[*]})" >&2
      exit 2
    fi
    folders+=("$f")
  done
else
  folders=("${allFolders[@]}")
fi
echo "== folders: ${folders[*]}"
alternatives=$(IFS='|'; echo "${folders[*]}")

mapfile -t sources < <(git ls-files -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}" \
                                       "${folders[@]/%//*.c}")
mapfile -t cSources < <(printf '%s\n' "${sources[@]}" | grep '\.c$' || true)

status=0

echo "== format check"
clang-format --dry-run --Werror "${sources[@]}" || status=1

echo "== configure $build for its compile commands"
cmake --preset release -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

echo "== clang-tidy"
# clang-tidy counts the warnings of every header it read, most of them the system's and left
# unshown; only the findings are kept in the log. (The count may come in colour.)
withoutCounts() {
  grep -vE '[0-9]+ warnings?( and [0-9]+ errors?)? generated\.' || true
}
# A folder's headers lie in the folder itself (<folder>/include/<folder>/).
headers="^$PWD/($alternatives)/"
if grep -qE "\"file\": \"$PWD/($alternatives)/.*\\.cpp\"" "$build/compile_commands.json"; then
  run-clang-tidy -p "$build" -quiet -j "$(nproc)" -header-filter="$headers" \
    "^$PWD/($alternatives)/.*\\.cpp\$" 2>&1 | withoutCounts || status=1
fi
for c in "${cSources[@]}"; do
  clang-tidy --quiet --header-filter="$headers" "$c" -- -std=c11 2>&1 | withoutCounts || status=1
done

echo "== cppcheck"
.ci/cppcheck.sh "$build" "${folders[@]}" || status=1

exit "$status"
