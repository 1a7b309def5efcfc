#!/usr/bin/env bash
# Builds the curve-model fuzzer with clang (libFuzzer, AddressSanitizer, UBSan) and runs it for a
# bounded time over a copy of the seed corpus, so the repository's corpus stays as it is.
# Usage: bash tools/fuzz.sh [seconds]   (default 60)
# Exits non-zero when the fuzzer finds a fault; the input that shows it is kept under
# build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: $0 [seconds]" >&2; exit 2; }

bash tools/deps.sh fuzz
# The preset builds the curve library and the harness with clang, both instrumented for
# libFuzzer and the sanitizers, and no FLTK.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus/"
artifacts=build/fuzz/artifacts
rm -rf "$artifacts"
mkdir -p "$artifacts"

# -timeout: an input that runs this long counts as a hang (a whole input normally takes
# milliseconds). -max_len: scripts of a few hundred operations are long enough. The lines for
# each new corpus entry and the suggested dictionary are left out of the log; the periodic and
# final figures stay.
set +e
build/fuzz/fuzz/fuzz_curve "$corpus" -max_total_time="$seconds" -timeout=10 -max_len=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" 2>&1 |
    grep -vE '^(#[0-9]+[[:space:]]+(NEW|REDUCE)|")'
status=${PIPESTATUS[0]}
set -e
if ((status != 0)); then
    echo "fuzz_curve found a fault (exit status $status); inputs in $artifacts/:" >&2
    ls -l "$artifacts" >&2
    exit 1
fi
echo "fuzz_curve: no fault in ${seconds} s"
