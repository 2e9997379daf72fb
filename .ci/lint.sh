#!/usr/bin/env bash
# Static checks, failing on any finding: the layout of every C and C++ source (.clang-format),
# then clang-tidy (.clang-tidy) and cppcheck (.ci/cppcheck-suppressions.txt) over the compile
# commands of the release preset, tests and fuzz targets included, configured again each time
# in LINT_BUILD (default build/lint); the C programs of scripts/ on their own.
# Usage: .ci/lint.sh [folder...]   the top-level folders named (default all), their findings only.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LINT_BUILD:-build/lint}
bash .ci/installMissing.sh clang-format clang-tidy cppcheck

mapfile -t allFolders < <(git ls-files '*.cpp' '*.h' '*.c' | grep / | cut -d/ -f1 | sort -u)
folders=("${@%/}")
[ $# -gt 0 ] || folders=("${allFolders[@]}")
isIn() { local f=$1; shift; printf '%s\n' "$@" | grep -qxF -- "$f"; }  # isIn <word> <list...>
for f in "${folders[@]}"; do
  isIn "$f" "${allFolders[@]}" || { echo "lint.sh: no sources in a folder '$f' (${allFolders[*]})" >&2; exit 2; }
done
echo "== folders: ${folders[*]}"
# A folder's sources and headers lie in the folder itself (headers in <folder>/include/<folder>/).
inFolders="^$PWD/($(IFS='|'; echo "${folders[*]}"))/"
mapfile -t sources < <(git ls-files -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}" "${folders[@]/%//*.c}")
mapfile -t cSources < <(printf '%s\n' "${sources[@]}" | grep '\.c$' || true)
status=0

echo "== format check"
clang-format --dry-run --Werror "${sources[@]}" || status=1

echo "== configure $build for its compile commands"
cmake --preset release -B "$build" >/dev/null
# Whether the build compiles a C++ source of the folders checked.
compiled() { grep -qE "\"file\": \"${inFolders#^}.*\\.cpp\"" "$build/compile_commands.json"; }

echo "== clang-tidy"
# Only the findings are kept, not clang-tidy's count (in colour or not) of unshown header warnings.
withoutCounts() { grep -vE '[0-9]+ warnings?( and [0-9]+ errors?)? generated\.' || true; }
if compiled; then
  run-clang-tidy -p "$build" -quiet -j "$(nproc)" -header-filter="$inFolders" "$inFolders.*\\.cpp\$" 2>&1 |
    withoutCounts || status=1
fi
[ ${#cSources[@]} -eq 0 ] ||
  clang-tidy --quiet --header-filter="$inFolders" "${cSources[@]}" -- -std=c11 2>&1 | withoutCounts || status=1

echo "== cppcheck"
options=('--enable=warning,style,performance,portability' --inline-suppr --quiet --error-exitcode=1
         --suppressions-list=.ci/cppcheck-suppressions.txt --template='{file}:{line}: {severity}: {message} [{id}]')
filters=()
# The folders checked are filtered in; another folder's headers, by relative or absolute path, out.
for f in "${allFolders[@]}"; do
  if isIn "$f" "${folders[@]}"; then filters+=(--file-filter="$f/*")
  else options+=(--suppress="*:$f/*" --suppress="*:$PWD/$f/*"); fi
done
if compiled; then
  cppcheck --project="$build/compile_commands.json" "${filters[@]}" "${options[@]}" --std=c++20 \
    --language=c++ --library=googletest -i "$PWD/build" --cppcheck-build-dir="$(mktemp -d)" -j "$(nproc)" || status=1
fi
[ ${#cSources[@]} -eq 0 ] || cppcheck "${options[@]}" --std=c11 --language=c --library=posix "${cSources[@]}" || status=1
exit "$status"
