#!/usr/bin/env bash
# Builds the editor and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBSPLINE_TESTS=OFF >/dev/null
cmake --build build/release --target bspline -j "$(nproc)" >/dev/null
exec build/release/app/bspline
