"""Draws the drag-frame benchmark as a log-log plot from Google Benchmark's JSON output.

Usage: python3 tools/plot_bench.py BENCH_JSON OUTPUT_PNG

BENCH_JSON is what bspline_bench writes with --benchmark_out=FILE --benchmark_out_format=json,
run with repetitions. The plot shows, against the number of control points of the edited curve:
the real widget's drag frame into a graphics driver that does nothing, beside the same frame
made straight from the widget's drawing pieces into a sink that does nothing, and the widget's
drag frame in a real window under X beside the replay of its own recorded drawing calls. Each
line goes through the medians of the repetitions; a bar spans the fastest to the slowest
repetition. The title gives the date and the machine from the JSON's own context.
"""

import collections
import datetime
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402 (the backend is chosen first)

# (benchmark family, value taken from each run, label, colour, marker). The paired benchmarks
# time their second half themselves and report its seconds per frame as a counter.
SERIES = [
    ("drag frame/widget", "time", "drag frame (widget, null graphics driver)", "#d62728", "o"),
    ("drag frame/widget", "baseline_seconds", "same frame from the drawing pieces, null sink",
     "#ff9896", "s"),
    ("window frame/real", "time", "drag frame (widget, real X window)", "#1f77b4", "o"),
    ("window frame/real", "baseline_seconds", "replay of that frame's drawing calls", "#aec7e8",
     "s"),
]

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def family_and_count(run_name):
    """'drag frame/widget/1027/manual_time' -> ('drag frame/widget', 1027)."""
    parts = run_name.split("/")
    return "/".join(parts[:2]), int(parts[2])


def seconds(run, value):
    if value == "baseline_seconds":
        return run["baseline_seconds"]
    return run["real_time"] * TIME_UNITS[run["time_unit"]]


def collect(benchmarks):
    """{(family, value): {count: [seconds of every repetition]}}, and the same for medians."""
    samples = collections.defaultdict(lambda: collections.defaultdict(list))
    medians = collections.defaultdict(dict)
    for run in benchmarks:
        if run.get("error_occurred"):
            continue
        family, count = family_and_count(run["run_name"])
        for wanted_family, value, *_ in SERIES:
            if family != wanted_family:
                continue
            if run["run_type"] == "iteration":
                samples[(family, value)][count].append(seconds(run, value))
            elif run.get("aggregate_name") == "median":
                medians[(family, value)][count] = seconds(run, value)
    return samples, medians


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
    samples, medians = collect(report["benchmarks"])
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
        low = [y - min(samples[(family, value)][x]) * 1e6 for x, y in zip(xs, ys)]
        high = [max(samples[(family, value)][x]) * 1e6 - y for x, y in zip(xs, ys)]
        axes.errorbar(xs, ys, yerr=[low, high], label=label, color=colour, marker=marker,
                      markersize=5, capsize=3, linewidth=1.5)
    axes.set_xscale("log")
    axes.set_yscale("log")
    axes.set_xticks(sorted(counts))
    axes.set_xticklabels([str(count) for count in sorted(counts)])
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
