#!/usr/bin/env bash
# Static checks: the layout of every C and C++ source against .clang-format, then clang-tidy
# (the .clang-tidy files) and cppcheck (the findings accepted, each with its reason, in
# .ci/cppcheck-suppressions.txt) over the compile commands of a configured build with tests,
# so that the fuzz targets are in it (their replay build compiles them with g++); the C
# measuring programs of scripts/ are checked on their own. Fails on any finding.
#
# Usage: .ci/lint.sh [folder...]
#   Checks only the named top-level folders (for example `items numio`), default all of
#   them; findings in the headers of the other folders are left out.
#   LINT_BUILD names the build folder, default build/lint; it is configured (again) with
#   the release preset each time, so that its compile commands follow the tree's targets.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LINT_BUILD:-build/lint}

bash .ci/installMissing.sh clang-format clang-tidy cppcheck

mapfile -t allFolders < <(git ls-files '*.cpp' '*.h' '*.c' | grep / | cut -d/ -f1 | sort -u)
folders=("${@%/}")
[ ${#folders[@]} -gt 0 ] || folders=("${allFolders[@]}")
named() { printf '%s\n' "${folders[@]}" | grep -qxF -- "$1"; }
for f in "${folders[@]}"; do
  if ! printf '%s\n' "${allFolders[@]}" | grep -qxF -- "$f"; then
    echo "lint.sh: '$f' is not a top-level folder with sources (${allFolders[*]})" >&2
    exit 2
  fi
done
echo "== folders: ${folders[*]}"
alternatives=$(IFS='|'; echo "${folders[*]}")
mapfile -t sources < <(git ls-files -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}" \
                                       "${folders[@]/%//*.c}")
mapfile -t cSources < <(printf '%s\n' "${sources[@]}" | grep '\.c$' || true)
# Whether the build compiles a C++ source of the folders checked.
compiled() { grep -qE "\"file\": \"$PWD/($alternatives)/.*\\.cpp\"" "$build/compile_commands.json"; }
status=0

echo "== format check"
clang-format --dry-run --Werror "${sources[@]}" || status=1

echo "== configure $build for its compile commands"
cmake --preset release -B "$build" >/dev/null

echo "== clang-tidy"
# clang-tidy counts the warnings of every header it read, most of them the system's and left
# unshown; only the findings are kept in the log. (The count may come in colour.)
withoutCounts() { grep -vE '[0-9]+ warnings?( and [0-9]+ errors?)? generated\.' || true; }
# A folder's headers lie in the folder itself (<folder>/include/<folder>/).
headers="^$PWD/($alternatives)/"
if compiled; then
  run-clang-tidy -p "$build" -quiet -j "$(nproc)" -header-filter="$headers" \
    "^$PWD/($alternatives)/.*\\.cpp\$" 2>&1 | withoutCounts || status=1
fi
for c in "${cSources[@]}"; do
  clang-tidy --quiet --header-filter="$headers" "$c" -- -std=c11 2>&1 | withoutCounts || status=1
done

echo "== cppcheck"
options=(--enable=warning,style,performance,portability --inline-suppr --quiet
         --suppressions-list=.ci/cppcheck-suppressions.txt --error-exitcode=1
         --template='{file}:{line}: {severity}: {message} [{id}]')
filters=()
for f in "${allFolders[@]}"; do
  if named "$f"; then
    filters+=(--file-filter="$f/*")
  else
    # Another folder's headers, named by a relative or an absolute path.
    options+=(--suppress="*:$f/*" --suppress="*:$PWD/$f/*")
  fi
done
if compiled; then
  cppcheck --project="$build/compile_commands.json" "${filters[@]}" "${options[@]}" \
    --std=c++20 --language=c++ --library=googletest -i "$PWD/build" \
    --cppcheck-build-dir="$(mktemp -d)" -j "$(nproc)" || status=1
fi
if [ ${#cSources[@]} -gt 0 ]; then
  cppcheck "${options[@]}" --std=c11 --language=c --library=posix "${cSources[@]}" || status=1
fi
exit "$status"
