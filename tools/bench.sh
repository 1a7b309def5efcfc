#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: the curve model's arithmetic beside flat
# baselines, the widget's drag and full frames without a display beside the same frames made
# from its drawing pieces, and a drag frame in a real X window (under xvfb-run when no display
# is set) beside a replay of its drawing calls. Prints tables of figures and ratios, then the
# CPU time that one drag event costs the real program and the X server (tools/drag-cost.sh).
# Extra arguments go to the benchmark program (Google Benchmark's --benchmark_* options).
#
# A timing never fails this script: only a failed build, or a benchmark that fails its own
# check (the widget and its drawing pieces drawing different frames), does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh bench
cmake --preset bench >/dev/null
cmake --build --preset bench --target bspline_bench bspline -j "$(nproc)" >/dev/null

# Short runs, repeated and shuffled so that a burst of load on a shared machine falls on few
# of them; the table takes the median of the repetitions.
args=(--benchmark_min_time=0.05 --benchmark_repetitions=5
    --benchmark_enable_random_interleaving=true --benchmark_color=false "$@")
if [[ -n "${DISPLAY:-}" ]]; then
    build/bench/bench/bspline_bench "${args[@]}"
else
    xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench/bspline_bench "${args[@]}"
fi

# What a drag event costs the program and the X server in CPU time, in a real window: with the
# numbers shown, as the editor starts, and hidden with "l".
echo
echo "Drag event, CPU time per event (the real program in Xvfb, one event every 50 ms):"
bash tools/drag-cost.sh build/bench/app/bspline
echo
echo "The same with the numbers hidden (l):"
bash tools/drag-cost.sh -k l build/bench/app/bspline
