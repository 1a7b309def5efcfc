#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: the curve model's arithmetic, the widget's
# drag and full frames without a display, and a drag frame in a real X window (under xvfb-run
# when no display is set) beside a replay of its drawing calls. Google Benchmark prints the
# medians, spreads and growth fits and writes its JSON to build/bench/bench.json (or where
# --benchmark_out says), from which tools/bench_targets.py checks the targets. Then the CPU
# time that one drag event costs the real program and the X server (tools/drag-cost.sh).
# Extra arguments go to the benchmark program (Google Benchmark's --benchmark_* options).
#
# A timing never fails this script: only a failed build, or a benchmark that fails its own
# check (a drawing call of a kind the widget never makes), does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh bench
cmake --preset bench >/dev/null
cmake --build --preset bench --target bspline_bench bspline -j "$(nproc)" >/dev/null

# Short runs, repeated and shuffled so that a burst of load on a shared machine falls on few
# of them; only the statistics of the repetitions are shown.
json=build/bench/bench.json
args=(--benchmark_min_time=0.05 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    --benchmark_enable_random_interleaving=true --benchmark_color=false
    --benchmark_out="$json" --benchmark_out_format=json "$@")
for arg in "$@"; do
    [[ $arg != --benchmark_out=* ]] || json=${arg#--benchmark_out=}
done
if [[ -n "${DISPLAY:-}" ]]; then
    build/bench/bench/bspline_bench "${args[@]}"
else
    xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench/bspline_bench "${args[@]}"
fi
echo
# Debian's python3, which tools/deps.sh installs, whatever python3 comes first on PATH.
/usr/bin/python3 tools/bench_targets.py "$json"

# What a drag event costs the program and the X server in CPU time, in a real window: with the
# numbers shown, as the editor starts, and hidden with "l".
echo
echo "Drag event, CPU time per event (the real program in Xvfb, one event every 50 ms):"
bash tools/drag-cost.sh build/bench/app/bspline
echo
echo "The same with the numbers hidden (l):"
bash tools/drag-cost.sh -k l build/bench/app/bspline
