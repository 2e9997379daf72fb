#!/usr/bin/env bash
# Runs the format and text-to-double benchmarks, pinned to one CPU, and prints Markdown tables
# of the per-value medians with the ratios the targets are stated in.
#
# usage: scripts/benchmarks.sh [BUILD-DIR]     (default build/release)
# The CPU is the last one this shell may use, or $CPU when set; five repetitions each.
# textToDouble is the bounded entry, given each text's end as the peers are.
set -euo pipefail
build=${1:-build/release}
cpu=${CPU:-$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for bench in formatBench parseBench; do
  taskset -c "$cpu" "$build/bench/$bench" --benchmark_repetitions=5 --benchmark_min_time=0.5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/$bench.json"
done

python3 - "$work" "$cpu" <<'PY'
import json, sys
work, cpu = sys.argv[1], sys.argv[2]

def medians(name):
    data = json.load(open(f"{work}/{name}.json"))
    result = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        function, argument = b["run_name"].split("/", 1)
        # time per value: the benchmarks report items processed
        per_item = 1e9 / b["items_per_second"]
        result.setdefault(function, {})[argument.split(":")[-1]] = per_item
    return data["context"], result

context, fmt = medians("formatBench")
print(f"CPU {cpu} ({context.get('num_cpus')} CPUs at {context.get('mhz_per_cpu')} MHz), "
      f"median of 5 repetitions, ns per value.\n")
sets = [("0", "random bit patterns"), ("1", "1e-4 to 1e7")]
names = {"formatDoubleBench": "formatDouble", "snprintfBench": 'snprintf("%.6e")',
         "toCharsBench": "std::to_chars(scientific, 6)", "fmtBench": '{fmt} "{:.6e}"',
         "doubleConversionBench": "double-conversion ToExponential(6)"}
print("| formatting | " + " | ".join(label for _, label in sets) + " |")
print("|---|" + "---|" * len(sets))
for key, label in names.items():
    if key in fmt:
        print(f"| {label} | " + " | ".join(f"{fmt[key][s]:.1f}" for s, _ in sets) + " |")
ours = fmt["formatDoubleBench"]
print("| snprintf / formatDouble (target >= 3) | " +
      " | ".join(f"**{fmt['snprintfBench'][s] / ours[s]:.2f}**" for s, _ in sets) + " |")
print("| formatDouble / to_chars (target <= 1.0) | " +
      " | ".join(f"**{ours[s] / fmt['toCharsBench'][s]:.2f}**" for s, _ in sets) + " |")
for key in ("fmtBench", "doubleConversionBench"):
    if key in fmt:
        print(f"| formatDouble / {names[key]} | " +
              " | ".join(f"{ours[s] / fmt[key][s]:.2f}" for s, _ in sets) + " |")
print()

_, parse = medians("parseBench")
kinds = [("0", "round trip"), ("1", "typed"), ("2", "long")]
print("| text to double | " + " | ".join(label for _, label in kinds) + " |")
print("|---|" + "---|" * len(kinds))
for key in ("textToDouble", "numecho stream read",
            "numecho stream read(one line)", "strtod",
            "from_chars", "fast_float", "double-conversion"):
    if key in parse:
        print(f"| {key} | " + " | ".join(f"{parse[key][k]:.1f}" for k, _ in kinds) + " |")
ours = parse["textToDouble"]
print("| strtod / textToDouble (target >= 3) | " +
      " | ".join(f"**{parse['strtod'][k] / ours[k]:.2f}**" for k, _ in kinds) + " |")
peers = [key for key in ("from_chars", "fast_float") if key in parse]
print("| textToDouble / the faster of " + " and ".join(peers) + " (target <= 1.0) | " +
      " | ".join(f"**{ours[k] / min(parse[p][k] for p in peers):.2f}**" for k, _ in kinds) + " |")
for key in ("from_chars", "fast_float", "double-conversion"):
    if key in parse:
        print(f"| textToDouble / {key} | " + " | ".join(f"{ours[k] / parse[key][k]:.2f}" for k, _ in kinds) + " |")
print("| numecho stream read(one line) / textToDouble (target <= 1.2) | " +
      " | ".join(f"**{parse['numecho stream read(one line)'][k] / ours[k]:.2f}**" for k, _ in kinds) + " |")
print("| numecho stream read, a line each / textToDouble | " +
      " | ".join(f"{parse['numecho stream read'][k] / ours[k]:.2f}" for k, _ in kinds) + " |")
PY
