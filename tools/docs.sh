#!/usr/bin/env bash
# Regenerates every picture and the benchmark plot in docs/: builds the editor and the
# benchmarks in Release, takes the pictures of docs/how-it-works.md from the real program in
# Xvfb (tools/pictures.sh), runs the benchmarks with Google Benchmark's JSON output (kept in
# build/docs/bench.json) and draws docs/bench.png from it (tools/plot_bench.py).
# Nothing else in the repository is written. The timings depend on the machine and on what
# else runs on it: run this on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh docs

cmake --preset release >/dev/null
cmake --build --preset release --target bspline -j "$(nproc)" >/dev/null
bash tools/pictures.sh build/release/app/bspline

mkdir -p build/docs
json=build/docs/bench.json
rm -f "$json"
bash tools/bench.sh --benchmark_out="$PWD/$json" --benchmark_out_format=json
# Debian's python3, which has Debian's matplotlib, whatever python3 comes first on PATH.
/usr/bin/python3 tools/plot_bench.py "$json" docs/bench.png
optipng -quiet -o5 -strip all docs/bench.png
echo "wrote docs/bench.png ($(stat -c %s docs/bench.png) bytes) from $json"
