#!/usr/bin/env bash
# Builds the API reference of the public headers (curve/CubicBspline.h,
# curve/GenericException.h, widget/SplineWidget.h) with Doxygen into build/apidoc/html/
# (start page: index.html), through the apidoc preset: the same CMake target that builds the
# reference for the libbspline-doc package, with no FLTK needed. Fails on any Doxygen warning,
# an undocumented public member included, and prints the warnings; fails too if a page is dated.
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
# A warning that FAIL_ON_WARNINGS lets through, such as one about the Doxyfile itself (an option
# that this Doxygen calls obsolete or does not know), fails too.
if grep -E '(^|: )warning: ' "$log" >&2; then
    echo "apidoc: Doxygen warned; see $log" >&2
    exit 1
fi
# No page may carry the date it was built, or no two builds of a commit give the same
# libbspline-doc package. Doxygen's defaults date nothing (HTML_TIMESTAMP up to 1.9.6, TIMESTAMP
# from 1.9.7 on, which calls the older option obsolete), so the Doxyfile names neither; a dated
# footer reads "Generated on DATE for ...".
if dated=$(grep -rlF 'Generated on ' build/apidoc/html); then
    echo "apidoc: $(wc -l <<<"$dated") page(s) dated by Doxygen, such as $(head -n 1 <<<"$dated")" >&2
    exit 1
fi
echo "apidoc: no warning, no date; build/apidoc/html/index.html"
