#!/usr/bin/env bash
# Runs the format and text-to-double benchmarks pinned to one CPU and prints Markdown tables of
# the ns per value with the ratios the targets are stated in. Each benchmark runs REPS times
# (default 15) in a random order interleaved with the others, so that a drift of the machine
# spreads over every row instead of landing on one; the tables give the medians (with REPS=1,
# the one run).
# usage: [CPU=n] [REPS=n] scripts/benchmarks.sh [BUILD-DIR]     (default build/release)
# The CPU is the last one this shell may use, or $CPU when set.
exec python3 - "${1:-build/release}" <<'PY'
import json, os, subprocess, sys
build = sys.argv[1]
cpu = os.environ.get("CPU", str(max(os.sched_getaffinity(0))))
reps = os.environ.get("REPS", "15")

# table(benchmark, title, row names (function: label), argument sets (argument, label), ratios
# (label, numerator function, denominator function)): runs the benchmark on the CPU and prints
# its ns per value, the median of the repetitions.
def table(bench, title, rows, sets, ratios):
    run = subprocess.run(["taskset", "-c", cpu, f"{build}/bench/{bench}", f"--benchmark_repetitions={reps}",
                          "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         stdout=subprocess.PIPE, check=True)
    times = {}
    for b in json.loads(run.stdout)["benchmarks"]:
        if b.get("aggregate_name", "median") == "median":  # a single run has no aggregates
            function, argument = b["run_name"].split("/", 1)
            times.setdefault(function, {})[argument.split(":")[-1]] = 1e9 / b["items_per_second"]
    line = lambda label, cells: print(f"| {label} | " + " | ".join(cells) + " |")
    line(title, [label for _, label in sets])
    print("|---|" + "---|" * len(sets))
    for key, label in rows.items():
        if key in times:
            line(label, [f"{times[key][s]:.1f}" for s, _ in sets])
    for label, top, bottom in ratios:
        if top in times and bottom in times:
            line(label, [f"**{times[top][s] / times[bottom][s]:.2f}**" for s, _ in sets])
    print()

print(f"CPU {cpu}, median of {reps} interleaved repetitions, ns per value.\n")
table("formatBench", "formatting",
      {"formatDoubleBench": "formatDouble", "snprintfBench": 'snprintf("%.6e")',
       "toCharsBench": "std::to_chars(scientific, 6)", "fmtBench": '{fmt} "{:.6e}"',
       "doubleConversionBench": "double-conversion ToExponential(6)"},
      [("0", "random bit patterns"), ("1", "1e-4 to 1e7")],
      [("snprintf / formatDouble", "snprintfBench", "formatDoubleBench"),
       ("formatDouble / to_chars", "formatDoubleBench", "toCharsBench"),
       ("formatDouble / {fmt}", "formatDoubleBench", "fmtBench")])
table("parseBench", "text to double",
      {k: k for k in ("textToDouble", "numecho stream read", "numecho stream read(one line)",
                      "strtod", "from_chars", "fast_float", "double-conversion")},
      [("0", "round trip"), ("1", "typed"), ("2", "long")],
      [("strtod / textToDouble", "strtod", "textToDouble"),
       ("textToDouble / from_chars", "textToDouble", "from_chars"),
       ("textToDouble / fast_float", "textToDouble", "fast_float"),
       ("numecho stream read(one line) / textToDouble", "numecho stream read(one line)", "textToDouble"),
       ("numecho stream read, a line each / textToDouble", "numecho stream read", "textToDouble")])
PY
