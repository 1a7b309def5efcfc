#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DBSPLINE_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j "$(nproc)"
cd build/sanitize
ctest --output-on-failure -j "$(nproc)"
