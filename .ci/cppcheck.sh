#!/usr/bin/env bash
# Runs cppcheck over every source file of a configured build (its compile_commands.json)
# and fails on any finding. Usage: .ci/cppcheck.sh [build folder], default build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure that build first" >&2
  exit 2
fi
# Findings the tree accepts on purpose, each with its reason, one per line.
suppressions=.ci/cppcheck-suppressions.txt
exec cppcheck --project="$build/compile_commands.json" \
  --enable=warning,style,performance,portability \
  --std=c++20 --language=c++ --library=googletest \
  --inline-suppr --suppressions-list="$suppressions" \
  -i "$PWD/build" \
  --cppcheck-build-dir="$(mktemp -d)" -j "$(nproc)" \
  --quiet --error-exitcode=1 \
  --template='{file}:{line}: {severity}: {message} [{id}]'
