"""Draws the drag-frame benchmark as a log-log plot from Google Benchmark's JSON output.

Usage: python3 tools/plot_bench.py BENCH_JSON OUTPUT_PNG

BENCH_JSON is what bspline_bench writes with --benchmark_out=FILE --benchmark_out_format=json,
run with repetitions. The plot shows, against the number of control points of the edited curve:
the real widget's drag frame into a stand-in graphics driver that draws nothing, and its drag
frame in a real window under X beside the replay of its own recorded drawing calls. Each line
goes through the medians of the repetitions; a bar spans the fastest to the slowest repetition
(the min and max statistics). The title gives the date and the machine from the JSON's own
context.
"""

import collections
import datetime
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402 (the backend is chosen first)

# (benchmark family, value taken from each run, label, colour, marker). The window benchmark
# times the replay itself and reports its seconds per frame as a counter.
SERIES = [
    ("drag frame", "time", "drag frame (widget, stand-in graphics driver)", "#d62728", "o"),
    ("window frame", "time", "drag frame (widget, real X window)", "#1f77b4", "o"),
    ("window frame", "replay_seconds", "replay of that frame's drawing calls", "#aec7e8", "s"),
]
STATISTICS = ("median", "min", "max")

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def family_and_count(run_name):
    """'window frame/1027/min_time:0.400/manual_time' -> ('window frame', 1027)."""
    family, count = run_name.split("/")[:2]
    return family, int(count)


def seconds(run, value):
    if value == "time":
        return run["real_time"] * TIME_UNITS[run["time_unit"]]
    return run[value]


def collect(benchmarks):
    """{statistic: {(family, value): {count: seconds}}} for the median, min and max."""
    figures = {statistic: collections.defaultdict(dict) for statistic in STATISTICS}
    for run in benchmarks:
        statistic = run.get("aggregate_name")
        if run.get("error_occurred") or statistic not in STATISTICS:
            continue
        family, count = family_and_count(run["run_name"])
        for wanted_family, value, *_ in SERIES:
            if family == wanted_family:
                figures[statistic][(family, value)][count] = seconds(run, value)
    return figures


def title(context):
    when = datetime.datetime.fromisoformat(context["date"]).astimezone(datetime.timezone.utc)
    return (
        f"Drag frame time, measured {when:%Y-%m-%d %H:%M} UTC on {context['num_cpus']} CPUs "
        f"at {context['mhz_per_cpu']} MHz"
    )


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: plot_bench.py BENCH_JSON OUTPUT_PNG")
    with open(argv[1], encoding="utf-8") as file:
        report = json.load(file)
    figures = collect(report["benchmarks"])
    medians = figures["median"]
    if not medians:
        sys.exit("plot_bench.py: no median of a drag frame in " + argv[1] +
                 " (run with --benchmark_repetitions of 2 or more)")

    figure, axes = plt.subplots(figsize=(8, 5), dpi=100)
    counts = set()
    for family, value, label, colour, marker in SERIES:
        points = medians.get((family, value))
        if not points:
            continue
        xs = sorted(points)
        counts.update(xs)
        ys = [points[x] * 1e6 for x in xs]
        low = [y - figures["min"][(family, value)][x] * 1e6 for x, y in zip(xs, ys)]
        high = [figures["max"][(family, value)][x] * 1e6 - y for x, y in zip(xs, ys)]
        axes.errorbar(xs, ys, yerr=[low, high], label=label, color=colour, marker=marker,
                      markersize=5, capsize=3, linewidth=1.5)
    axes.set_xscale("log")
    axes.set_yscale("log")
    axes.set_xticks(sorted(counts))
    # Slanted: on the log scale the largest counts lie close together.
    axes.set_xticklabels([str(count) for count in sorted(counts)], rotation=30, ha="right")
    axes.minorticks_off()
    axes.set_xlabel("control points of the edited curve")
    axes.set_ylabel("microseconds per frame (median; bars: fastest to slowest run)")
    axes.set_title(title(report["context"]), fontsize=10)
    axes.grid(True, which="major", color="#dddddd")
    axes.legend(loc="upper left", fontsize=9)
    figure.tight_layout()
    # No time stamp or software name in the file: the same figures give the same bytes.
    figure.savefig(argv[2], metadata={"Software": None})


if __name__ == "__main__":
    main(sys.argv)
