#!/usr/bin/env bash
# Builds the API reference of the public headers (curve/CubicBspline.h,
# curve/GenericException.h, widget/SplineWidget.h) with Doxygen into build/apidoc/html/
# (start page: index.html), through the apidoc preset: the same CMake target that builds the
# reference for the libbspline-doc package, with no FLTK needed. Fails on any Doxygen warning,
# an undocumented public member included, and prints the warnings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh apidoc

readonly log=build/apidoc/doxygen.log
cmake --preset apidoc >/dev/null
# With FAIL_ON_WARNINGS (docs/Doxyfile) Doxygen reports each warning as an error and fails, and
# the build then removes the start page, so that the next build runs Doxygen again.
if ! cmake --build --preset apidoc >"$log" 2>&1; then
    cat "$log" >&2
    echo "apidoc: $(grep -cE ': (warning|error): ' "$log") warning line(s); the build failed" >&2
    exit 1
fi
echo "apidoc: no warning; build/apidoc/html/index.html"
