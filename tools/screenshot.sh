#!/usr/bin/env bash
# Takes docs/bspline.png: the editor's window as it opens, captured in an X server of its own
# (Xvfb), so it works without a display.
# Usage: bash tools/screenshot.sh [PROGRAM]
#   PROGRAM: a built bspline; without it, a release build is made in build/release.
# Needs Xvfb, xdotool and ImageMagick (import, identify).
set -euo pipefail

program=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."
# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh
readonly picture=docs/bspline.png
readonly wait_seconds=30

bash tools/deps.sh docs
if [[ -z $program ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target bspline -j "$(nproc)" >/dev/null
    program=$PWD/build/release/app/bspline
fi
require_tools screenshot Xvfb xdotool "$session_import" "$session_identify"
fail() {
    echo "screenshot: $*" >&2
    exit 1
}

begin_session
build_xprobe
start_xvfb "$wait_seconds" || fail "Xvfb did not start"
start_editor "$program" "$wait_seconds" || fail "the window did not appear"
# Captured once the editor says it has drawn.
capture_drawn "$work/window.png" "$wait_seconds" || fail "nothing was drawn"
mkdir -p docs
cp "$work/window.png" "$picture"
echo "wrote $picture ($("$session_identify" -format '%wx%h' "$picture"))"
