#!/usr/bin/env bash
# Redraws the icon files from packaging/io.github.bspline.bspline.svg: the 48x48 and 256x256
# PNGs of the hicolor theme. Run it after changing the SVG and commit what it writes; the build
# itself uses only the committed files (the program compiles in the 48x48 PNG as its window
# icon).
# Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."

readonly svg=packaging/io.github.bspline.bspline.svg

command -v rsvg-convert >/dev/null || { echo "icons: rsvg-convert is missing" >&2; exit 1; }

for size in 48 256; do
    rsvg-convert --width "$size" --height "$size" "$svg" --output "packaging/icon-$size.png"
    echo "wrote packaging/icon-$size.png"
done
