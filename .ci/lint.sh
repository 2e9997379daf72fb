#!/usr/bin/env bash
# Static checks: the layout of every C++ source against .clang-format, clang-tidy with
# .clang-tidy and cppcheck, both over the compile_commands.json of a configured build.
# Fails on any finding. Usage: .ci/lint.sh [build folder], default build/lint.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/lint}

packages=(clang-format clang-tidy cppcheck)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')

echo "== format check"
clang-format --dry-run --Werror "${sources[@]}" || status=1

echo "== configure $build for its compile commands"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset release -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi

echo "== clang-tidy"
# The fuzzers build only with clang's fuzzer flags; they are not in a g++ build.
run-clang-tidy -p "$build" -quiet -j "$(nproc)" \
  "$PWD/(console|items|numio|programs|tests|bench)/.*\\.cpp\$" || status=1

echo "== cppcheck"
.ci/cppcheck.sh "$build" || status=1

exit "$status"
