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
for tool in Xvfb xdotool import identify; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid='' program_pid=''
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

start_xvfb "$work" "$wait_seconds" || exit 1

"$program" &
program_pid=$!
window=$(timeout "$wait_seconds" xdotool search --sync --onlyvisible --name '^B-spline$' |
    head -n 1) || true
[[ -n $window ]] || { echo "screenshot: the window did not appear" >&2; exit 1; }

# The first capture may come before the first drawing: wait until the black curve is there.
deadline=$((SECONDS + wait_seconds))
until import -window "$window" "png:$work/window.png" &&
    [[ $(identify -format '%[fx:minima]' "$work/window.png") == 0 ]]; do
    ((SECONDS < deadline)) || { echo "screenshot: nothing was drawn" >&2; exit 1; }
    sleep 0.1
done
mkdir -p docs
cp "$work/window.png" "$picture"
echo "wrote $picture ($(identify -format '%wx%h' "$picture"))"
