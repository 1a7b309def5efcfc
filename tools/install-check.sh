#!/usr/bin/env bash
# Proves the install: installs the release into a temporary prefix, builds examples/ against
# that prefix alone (once with find_package, once with pkg-config) and checks what it prints,
# validates the installed desktop entry and manual page, checks the installed API reference and
# its doc-base entry, and checks the two Debian packages with lintian (any error fails) and by
# their contents.
set -euo pipefail
cd "$(dirname "$0")/.."

# The release build and the packages; the build tree is reused for the install below.
bash tools/package.sh
readonly tree=build/package-tree debs=build/package

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
readonly prefix=$work/prefix expected=examples/curve_points.expected

fail() {
    echo "install-check: $*" >&2
    exit 1
}

cmake --install "$tree" --prefix "$prefix" >/dev/null
echo "installed into $prefix"

# --- find_package ---------------------------------------------------------------------------
cmake -S examples -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
found=$(sed -n 's/^bspline_DIR:PATH=//p' "$work/cmake/CMakeCache.txt")
[[ $found == "$prefix"/* ]] || fail "find_package found bspline in $found, not in $prefix"
cmake --build "$work/cmake" -j "$(nproc)" >/dev/null
"$work/cmake/curve_points" >"$work/cmake.out"
echo "find_package ($found), curve_points printed:"
cat "$work/cmake.out"
diff -u "$expected" "$work/cmake.out" || fail "find_package build: unexpected output"

# --- pkg-config -----------------------------------------------------------------------------
pc=$(find "$prefix" -name bspline-curve.pc)
[[ -n $pc ]] || fail "no bspline-curve.pc under $prefix"
flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs bspline-curve)
echo "pkg-config --cflags --libs bspline-curve: $flags"
# shellcheck disable=SC2086 # the flags are several words
c++ -std=c++17 -Wall -Wextra examples/curve_points.cpp $flags -o "$work/curve_points_pc"
"$work/curve_points_pc" >"$work/pc.out"
diff -u "$expected" "$work/pc.out" || fail "pkg-config build: unexpected output"
echo "pkg-config build: same output"

# --- the installed desktop entry and manual page --------------------------------------------
desktop=$(find "$prefix/share/applications" -name '*.desktop')
echo "desktop-file-validate $desktop"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate: $report"
man_page=$prefix/share/man/man1/bspline.1.gz
echo "mandoc -Tlint $man_page"
report=$(mandoc -Tlint "$man_page" 2>&1) || fail "mandoc: $report"
[[ -z $report ]] || fail "mandoc: $report"

# --- the API reference and its doc-base entry -----------------------------------------------
apidoc=$prefix/share/doc/libbspline-dev/html
for page in index.html classCubicBspline.html classSplineWidget.html; do
    [[ -s $apidoc/$page ]] || fail "no API reference page $apidoc/$page"
done
doc_base=$prefix/share/doc-base/libbspline-dev.libbspline-dev
[[ -f $doc_base ]] || fail "no doc-base entry $doc_base"
index=$(sed -n 's/^Index: //p' "$doc_base")
[[ $index == "$apidoc/index.html" ]] || fail "$doc_base: Index is $index, not $apidoc/index.html"
echo "API reference in $apidoc, registered in $doc_base"

# --- the packages ---------------------------------------------------------------------------
program_deb=$(echo "$debs"/bspline_*.deb)
dev_deb=$(echo "$debs"/libbspline-dev_*.deb)
[[ -f $program_deb && -f $dev_deb ]] || fail "missing packages in $debs"
echo "lintian $program_deb $dev_deb"
lintian --fail-on error --display-info "$program_deb" "$dev_deb" ||
    fail "lintian reports errors"

dpkg-deb -c "$program_deb" >"$work/program.list"
dpkg-deb -c "$dev_deb" >"$work/dev.list"
grep -q ' \./usr/bin/bspline$' "$work/program.list" || fail "bspline lacks /usr/bin/bspline"
grep -q ' \./usr/include/bspline/curve/CubicBspline\.h$' "$work/dev.list" ||
    fail "libbspline-dev lacks the headers"
# The API reference, with the pages of both libraries, and its doc-base entry.
for page in index.html classCubicBspline.html classSplineWidget.html; do
    grep -q " \./usr/share/doc/libbspline-dev/html/${page//./\\.}\$" "$work/dev.list" ||
        fail "libbspline-dev lacks usr/share/doc/libbspline-dev/html/$page"
done
grep -q ' \./usr/share/doc-base/libbspline-dev\.libbspline-dev$' "$work/dev.list" ||
    fail "libbspline-dev lacks its doc-base entry"
echo "dpkg-deb -c: libbspline-dev has $(grep -c ' \./usr/share/doc/libbspline-dev/html/.' \
    "$work/dev.list") entries under usr/share/doc/libbspline-dev/html/"
if grep -E '\.h$|/include/' "$work/program.list"; then
    fail "headers in the bspline package"
fi
# A program is any file with an execute bit, wherever it lies.
if grep -E '^-..x|/bin/' "$work/dev.list"; then
    fail "programs in the libbspline-dev package"
fi
echo "dpkg-deb -c: no header in bspline, no program in libbspline-dev"
echo "install-check passed"
