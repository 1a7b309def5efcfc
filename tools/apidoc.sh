#!/usr/bin/env bash
# Builds the API reference of the public headers (curve/CubicBspline.h,
# curve/GenericException.h, widget/SplineWidget.h) with Doxygen into build/apidoc/html/
# (start page: index.html). Fails on any Doxygen warning, an undocumented public member
# included, and prints the warnings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh apidoc

readonly log=build/apidoc/warnings.log
rm -rf build/apidoc
mkdir -p build/apidoc
status=0
doxygen docs/Doxyfile || status=$?
if ((status != 0)) || [[ -s $log ]]; then
    cat "$log" >&2
    echo "apidoc: $(grep -c . "$log") warning line(s), doxygen exit status $status" >&2
    exit 1
fi
echo "apidoc: no warning; build/apidoc/html/index.html"
