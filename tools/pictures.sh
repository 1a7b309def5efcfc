#!/usr/bin/env bash
# Takes the pictures of docs/how-it-works.md from the real editor, run in an X server of its own
# (Xvfb) and driven with xdotool, and writes them as small PNG files into docs/:
#   start.png        the window as it opens: the starting curve of four points
#   refine-strip.png the control polygon after 0, 1, 2 and 3 presses of "r", side by side
#   drag.png         after 3 presses, point 5 dragged up by 130 pixels: the curve before the
#                    drag (light blue) under the curve after it
#   curve-only.png   the starting curve with the polygon ("p") and the numbers ("l") hidden
# The same program on the same machine gives the same files byte for byte: PNG time stamps
# and text chunks are left out.
# Usage: bash tools/pictures.sh PROGRAM   (a built bspline; tools/docs.sh builds one)
# Needs Xvfb, xdotool, ImageMagick and optipng (tools/deps.sh docs).
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 PROGRAM" >&2; exit 2; }
program=$(realpath "$1")
cd "$(dirname "$0")/.."
# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh
readonly out=docs
readonly wait_seconds=30
# ImageMagick's own programs by full path: another convert may come first on PATH.
readonly convert=/usr/bin/convert montage=/usr/bin/montage composite=/usr/bin/composite
readonly identify=/usr/bin/identify
# What every written PNG leaves out, so that a picture changes only when its pixels do.
# shellcheck disable=SC2054 # one argument that lists the chunks
readonly png_out=(-strip -define png:exclude-chunks=date,time,tEXt,zTXt,iTXt)

require_tools pictures Xvfb xdotool optipng "$convert" "$montage" "$composite" "$identify" \
    "$session_import"

fail() {
    echo "pictures: $*" >&2
    exit 1
}

begin_session
build_xprobe
start_xvfb "$wait_seconds" || fail "Xvfb did not start"
start_editor "$program" "$wait_seconds" || fail "the window did not appear"

# The signature of a picture's pixels alone.
pixels() { "$identify" -format '%#' "$1"; }
# pixel FILE X Y: the colour of one pixel, e.g. srgb(255,0,0).
pixel() { "$convert" "$1" -format "%[pixel:p{$2,$3}]" info:; }
is_red() { [[ $(pixel "$1" "$2" "$3") =~ ^(srgb\(255,0,0\)|red)$ ]]; }

# settle FILE [BEFORE]: captures the window into FILE once the editor has drawn all that was sent
# to it (wait_drawn), and wants a drawing that differs from the picture BEFORE (when given).
settle() {
    local file=$1 before=${2:-}
    wait_drawn "$wait_seconds" || fail "the editor did not answer for $file"
    capture "$file"
    is_drawn "$file" || fail "nothing is drawn in $file"
    [[ -z $before || $(pixels "$file") != "$before" ]] || fail "the window did not change for $file"
}

# key KEY FILE: presses KEY and captures the window once the drawing shows it.
key() {
    local before
    before=$(pixels "$previous")
    xdotool key "$1"
    settle "$2" "$before"
    previous=$2
}

# drag FROM_X FROM_Y TO_X TO_Y FILE: presses the left button on a point, moves in steps and
# releases once the point's circle is drawn at the end: the toolkit merges pointer motions that
# come together, and a release sent along with them could end the drag before the point moved.
drag() {
    local x=$1 y=$2 to_x=$3 to_y=$4 file=$5 steps=10 i before
    before=$(pixels "$previous")
    local moves=(mousemove --window "$window" "$x" "$y" mousedown 1)
    for ((i = 1; i <= steps; i++)); do
        moves+=(mousemove --window "$window" $((x + (to_x - x) * i / steps))
            $((y + (to_y - y) * i / steps)))
    done
    xdotool "${moves[@]}"
    wait_drawn "$wait_seconds" || fail "the editor did not answer during the drag"
    # The circle's leftmost and rightmost pixels, as the editor draws an 8-pixel circle.
    capture "$work/dragging.png"
    if ! is_red "$work/dragging.png" $((to_x - 4)) "$to_y" ||
        ! is_red "$work/dragging.png" $((to_x + 3)) "$to_y"; then
        fail "the dragged point did not reach ($to_x, $to_y)"
    fi
    xdotool mouseup 1
    settle "$file" "$before"
    previous=$file
}

# write NAME FILE [CONVERT ARGUMENTS...]: writes docs/NAME from FILE, small and stripped.
write() {
    local name=$1 file=$2
    shift 2
    "$convert" "$file" "$@" "${png_out[@]}" "png:$out/$name"
    optipng -quiet -o5 -strip all "$out/$name"
    echo "wrote $out/$name ($("$identify" -format '%wx%h' "$out/$name"), $(stat -c %s \
        "$out/$name") bytes)"
}

mkdir -p "$out"

# The starting curve.
settle "$work/r0.png"
previous=$work/r0.png
write start.png "$work/r0.png"

# The curve alone: the polygon and the numbers hidden, then shown again.
key p "$work/no-polygon.png"
key l "$work/curve-only.png"
write curve-only.png "$work/curve-only.png"
key p "$work/no-labels.png"
key l "$work/shown.png"
[[ $(pixels "$work/shown.png") == $(pixels "$work/r0.png") ]] ||
    fail "showing the polygon and the numbers again does not give the starting picture"

# 0, 1, 2, 3 presses of "r". Every polygon lies within the first one's box, (200,150) to
# (600,450); the crop keeps the circles and the numbers above them.
key r "$work/r1.png"
key r "$work/r2.png"
key r "$work/r3.png"
crop=440x340+180+126
for k in 0 1 2 3; do
    "$convert" "$work/r$k.png" -crop "$crop" +repage -bordercolor white -border 6 \
        -bordercolor '#b0b0b0' -border 1 "$work/strip$k.png"
done
"$convert" "$work"/strip{0,1,2,3}.png +append "$work/strip.png"
write refine-strip.png "$work/strip.png"

# A drag after 3 presses: point 5, at (400,300), up to (400,170). An open curve's point i
# shapes its segments i - 3 to i, so segments 0, 1, 6 and 7 of the 8 stay where they were.
drag 400 300 400 170 "$work/dragged.png"
# The picture before the drag in light blue, the one after it multiplied over it: where the
# two agree only the new drawing shows.
"$convert" "$work/r3.png" -colorspace gray -colorspace sRGB +level-colors 'rgb(80,150,255)',white \
    "$work/before.png"
"$composite" -compose multiply "$work/dragged.png" "$work/before.png" "$work/overlay.png"
write drag.png "$work/overlay.png" -crop 430x260+185+140 +repage
