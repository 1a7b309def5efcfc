"""Checks the benchmark targets from Google Benchmark's JSON output and prints each verdict.

Usage: python3 tools/bench_targets.py BENCH_JSON

BENCH_JSON is what bspline_bench writes with --benchmark_out=FILE --benchmark_out_format=json,
run with repetitions (the medians are read). The targets:
- the drag frame in a real window takes at most 1.1x the replay of its own drawing calls, on
  the wall clock, at every count;
- its own CPU time, not the X server's, is at most 1.2x the replay's at every count;
- nothing grows faster than linearly from 1027 to 16387 points: the exponent of the median
  times is at most 1.1. Google Benchmark's own fit of each benchmark is printed beside it.
  Building a curve point by point with Append_Control is printed apart: each append copies
  the pointers of every point before it, so it grows as the square of the count by design;
- a drag frame with the numbers hidden at 65535 points, a curve too dense to subdivide that
  only a host hands the widget, costs at most 4x one at 16387, the most "r" makes: the ratio of
  the median CPU times.

A missed target is printed, never fatal: timings depend on the machine. The exit status is 1
only when a benchmark reported an error (it failed its own check) or the file holds no medians.
"""

import json
import math
import sys

WINDOW = "window frame"
WALL_TARGET = 1.1
CPU_TARGET = 1.2
GROWTH_FROM, GROWTH_TO = 1027, 16387
EXPONENT_LIMIT = 1.1
# Quadratic by the curve model's data layout: told, not checked.
QUADRATIC = {"build by Append_Control"}
DENSE = "drag frame, numbers hidden"
DENSE_FROM, DENSE_TO = 16387, 65535
DENSE_LIMIT = 4.0


def split_name(name):
    """'window frame/1027/min_time:0.400/manual_time' -> ('window frame', 1027)."""
    family, count = name.split("/")[:2]
    return family, int(count)


def verdict(worst, limit, figure):
    if worst is None:
        return "not measured"
    return f"{'met' if worst <= limit else 'NOT met'} ({figure} {worst:.2f})"


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: bench_targets.py BENCH_JSON")
    with open(argv[1], encoding="utf-8") as file:
        benchmarks = json.load(file)["benchmarks"]
    errors = [run["name"] for run in benchmarks if run.get("error_occurred")]
    medians = {}
    fits = {}
    for run in benchmarks:
        if run.get("aggregate_name") == "median":
            medians[split_name(run["run_name"])] = run
        elif run.get("aggregate_name") == "BigO":
            fits[run["run_name"].split("/")[0]] = run["big_o"]
    if not medians:
        sys.exit("bench_targets.py: no medians in " + argv[1] +
                 " (run with --benchmark_repetitions of 2 or more)")

    window = [run for (family, _), run in medians.items() if family == WINDOW]
    worst_wall = max((run["ratio"] for run in window), default=None)
    worst_cpu = max((run["cpu_ratio"] for run in window), default=None)
    print("Targets:")
    print(f"  drag frame in a real window <= {WALL_TARGET}x the replay of its calls at every "
          f"count: {verdict(worst_wall, WALL_TARGET, 'worst')}")
    print(f"  its own CPU <= {CPU_TARGET}x the replay's at every count: "
          f"{verdict(worst_cpu, CPU_TARGET, 'worst')}")
    print(f"  growth from {GROWTH_FROM} to {GROWTH_TO} points, exponent <= {EXPONENT_LIMIT}:")
    for family in sorted({family for family, _ in medians}):
        low, high = medians.get((family, GROWTH_FROM)), medians.get((family, GROWTH_TO))
        if low is None or high is None:
            continue
        exponent = math.log(high["real_time"] / low["real_time"]) / math.log(
            GROWTH_TO / GROWTH_FROM)
        if family in QUADRATIC:
            print(f"    {family:<26} exponent {exponent:.2f}, quadratic by design; "
                  f"fit O({fits.get(family, '?')})")
            continue
        print(f"    {family:<26} {verdict(exponent, EXPONENT_LIMIT, 'exponent')}; "
              f"fit O({fits.get(family, '?')})")
    low, high = medians.get((DENSE, DENSE_FROM)), medians.get((DENSE, DENSE_TO))
    dense_ratio = high["cpu_time"] / low["cpu_time"] if low and high else None
    print(f"  {DENSE} at {DENSE_TO} points <= {DENSE_LIMIT}x at {DENSE_FROM} (CPU time): "
          f"{verdict(dense_ratio, DENSE_LIMIT, 'ratio')}")
    if errors:
        print("Benchmarks that failed their own check: " + ", ".join(errors))
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv)
