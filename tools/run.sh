#!/usr/bin/env bash
# Builds the editor and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release --target bspline -j "$(nproc)" >/dev/null
exec build/release/app/bspline
