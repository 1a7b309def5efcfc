#!/usr/bin/env bash
# Proves the install and the Debian packages. Installs the release into a temporary prefix and
# builds examples/ against it (find_package, both libraries), running the window example in
# Xvfb up to its "q"; installs the curve library alone into another prefix, checks that its
# target links nothing, moves it and builds against it with find_package and with the
# relocatable pkg-config file; validates the installed desktop
# entry, manual page and AppStream metainfo; checks the API reference and its doc-base entry;
# runs lintian --pedantic with info and experimental tags on the four packages, where any tag
# fails; and checks each package's contents and dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh install-check
# The release build and the packages; the build tree is reused for the installs below.
bash tools/package.sh
readonly tree=build/package-tree debs=build/package

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
readonly prefix=$work/prefix expected=examples/curve_points.expected

fail() {
    echo "install-check: $*" >&2
    exit 1
}

# build_examples PREFIX FOLDER: configures and builds examples/ against PREFIX alone, and checks
# what curve_points prints.
build_examples() {
    cmake -S examples -B "$2" -DCMAKE_PREFIX_PATH="$1" >/dev/null
    local found
    found=$(sed -n 's/^bspline_DIR:PATH=//p' "$2/CMakeCache.txt")
    [[ $found == "$1"/* ]] || fail "find_package found bspline in $found, not in $1"
    cmake --build "$2" -j "$(nproc)" >/dev/null
    "$2/curve_points" >"$2/out"
    diff -u "$expected" "$2/out" || fail "find_package build in $2: unexpected output"
    echo "find_package ($found): curve_points prints $expected"
}

# --- everything: find_package with both libraries ------------------------------------------
cmake --install "$tree" --prefix "$prefix" >/dev/null
echo "installed into $prefix"
build_examples "$prefix" "$work/cmake"
[[ -x $work/cmake/spline_window ]] || fail "spline_window (bspline::widget) was not built"
echo "find_package: spline_window built against bspline::widget"
# "q" in the example calls the callback it gave the widget, which closes the window: the
# program goes on, prints the curve's four points and ends with status 0.
xvfb-run -a -s "-screen 0 640x480x24" bash -c '
    "$1" >"$2" &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^SplineWidget example$" |
        head -n 1)
    [[ -n $window ]] || { kill "$pid"; exit 1; }
    xdotool windowfocus --sync "$window" key q
    wait "$pid"' _ "$work/cmake/spline_window" "$work/quit.out" ||
    fail "spline_window did not end by itself after \"q\" with status 0"
printf '100 100\n100 300\n300 100\n300 300\n' | diff -u - "$work/quit.out" ||
    fail "spline_window did not print its curve after \"q\""
echo "spline_window: \"q\" called its callback, the window closed and the program went on"

# --- the curve library alone: no FLTK, relocatable ------------------------------------------
curve_prefix=$work/curve-only
cmake --install "$tree" --prefix "$curve_prefix" --component libbspline-curve-dev >/dev/null
# bspline::curve links nothing: its imported target has no link interface.
curve_targets=$(find "$curve_prefix" -name bspline-curve-targets.cmake)
[[ -n $curve_targets ]] || fail "no bspline-curve-targets.cmake under $curve_prefix"
if grep -n INTERFACE_LINK_LIBRARIES "$curve_targets"; then
    fail "bspline::curve links other libraries"
fi
mv "$curve_prefix" "$curve_prefix-moved"
curve_prefix=$curve_prefix-moved
build_examples "$curve_prefix" "$work/curve-cmake"
[[ ! -e $work/curve-cmake/spline_window ]] || fail "spline_window built without the widget"
# Asking for the widget where only the curve library is installed says what is missing.
mkdir -p "$work/ask-widget"
echo 'cmake_minimum_required(VERSION 3.16)
project(ask_widget LANGUAGES CXX)
find_package(bspline REQUIRED COMPONENTS widget)' >"$work/ask-widget/CMakeLists.txt"
if cmake -S "$work/ask-widget" -B "$work/ask-widget/build" -DCMAKE_PREFIX_PATH="$curve_prefix" \
    >"$work/ask-widget.log" 2>&1; then
    fail "find_package(bspline COMPONENTS widget) succeeded with the curve library alone"
fi
grep -q 'libbspline-widget-dev' "$work/ask-widget.log" ||
    fail "find_package(bspline COMPONENTS widget) failed without naming the package: $(cat \
        "$work/ask-widget.log")"
echo "find_package(bspline COMPONENTS widget) with the curve library alone: not found, names" \
    "libbspline-widget-dev"

pc=$(find "$curve_prefix" -name bspline-curve.pc)
[[ -n $pc ]] || fail "no bspline-curve.pc under $curve_prefix"
flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs bspline-curve)
echo "pkg-config --cflags --libs bspline-curve (moved prefix): $flags"
# shellcheck disable=SC2086 # the flags are several words
c++ -std=c++17 -Wall -Wextra examples/curve_points.cpp $flags -o "$work/curve_points_pc"
"$work/curve_points_pc" >"$work/pc.out"
diff -u "$expected" "$work/pc.out" || fail "pkg-config build: unexpected output"
echo "pkg-config build: same output"

# --- the installed desktop entry, manual page and metainfo ----------------------------------
desktop=$(find "$prefix/share/applications" -name '*.desktop')
echo "desktop-file-validate $desktop"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate: $report"
man_page=$prefix/share/man/man1/bspline.1.gz
echo "mandoc -Tlint $man_page"
report=$(mandoc -Tlint "$man_page" 2>&1) || fail "mandoc: $report"
[[ -z $report ]] || fail "mandoc: $report"
metainfo=$prefix/share/metainfo/$(basename "$desktop" .desktop).metainfo.xml
[[ -f $metainfo ]] || fail "no metainfo under the desktop entry's id: $metainfo"
# The whole tree, so that the launchable is checked against the installed desktop entry. The
# metainfo names no homepage, since the project has no public one yet; AppStream 1.0 and later
# warn about that (url-homepage-missing), so there that one tag is lowered to a remark, and the
# report must be that remark and nothing else. Older AppStream does not know the tag and must
# report nothing.
appstream_version=$(appstreamcli --version | grep -oEm 1 '[0-9]+(\.[0-9]+)+')
validate=(appstreamcli validate-tree --no-net --pedantic)
expected_report='✔ Validation was successful.'
if dpkg --compare-versions "$appstream_version" ge 1.0; then
    validate+=(--override=url-homepage-missing=info)
    expected_report="$(basename "$metainfo")
  I: $(basename "$metainfo" .metainfo.xml):~: url-homepage-missing

✔ Validation was successful: infos: 1"
fi
echo "${validate[*]} $prefix (AppStream $appstream_version)"
report=$("${validate[@]}" "$prefix" 2>&1) || fail "appstreamcli: $report"
echo "$report"
[[ $report == "$expected_report" ]] || fail "appstreamcli reports something else than:
$expected_report"

# --- the API reference and its doc-base entry -----------------------------------------------
apidoc=$prefix/share/doc/libbspline-doc/html
for page in index.html classCubicBspline.html classSplineWidget.html; do
    [[ -s $apidoc/$page ]] || fail "no API reference page $apidoc/$page"
done
doc_base=$prefix/share/doc-base/libbspline-doc.libbspline-doc
[[ -f $doc_base ]] || fail "no doc-base entry $doc_base"
index=$(sed -n 's/^Index: //p' "$doc_base")
[[ $index == "$apidoc/index.html" ]] || fail "$doc_base: Index is $index, not $apidoc/index.html"
echo "API reference in $apidoc, registered in $doc_base"

# --- the packages ---------------------------------------------------------------------------
names=(bspline libbspline-curve-dev libbspline-widget-dev libbspline-doc)
packages=()
for name in "${names[@]}"; do
    deb=$(echo "$debs/${name}_"*.deb)
    [[ -f $deb ]] || fail "no package $name in $debs"
    packages+=("$deb")
    dpkg-deb -c "$deb" >"$work/$name.list"
done
echo "lintian --pedantic --display-info --display-experimental ${packages[*]}"
report=$(lintian --pedantic --display-info --display-experimental "${packages[@]}") ||
    fail "lintian failed: $report"
[[ -z $report ]] || fail "lintian reports tags:
$report"
echo "lintian: no tag"

# has PACKAGE PATH...: each path (a regular expression) is in the package.
has() {
    local name=$1 path
    shift
    for path; do
        grep -qE " \./$path\$" "$work/$name.list" || fail "$name lacks $path"
    done
}
has bspline usr/bin/bspline usr/share/metainfo/io\\.github\\.bspline\\.bspline\\.metainfo\\.xml \
    usr/share/applications/io\\.github\\.bspline\\.bspline\\.desktop usr/share/doc/bspline/README
has libbspline-curve-dev usr/include/bspline/curve/CubicBspline\\.h \
    'usr/lib/[^/]+/libbspline-curve\.a' 'usr/lib/[^/]+/cmake/bspline/bspline-config\.cmake' \
    'usr/lib/[^/]+/pkgconfig/bspline-curve\.pc'
has libbspline-widget-dev usr/include/bspline/widget/SplineWidget\\.h \
    'usr/lib/[^/]+/libbspline-widget\.a' 'usr/lib/[^/]+/cmake/bspline/bspline-fltk\.cmake'
for page in index.html classCubicBspline.html classSplineWidget.html; do
    has libbspline-doc "usr/share/doc/libbspline-doc/html/${page//./\\.}"
done
has libbspline-doc usr/share/doc-base/libbspline-doc\\.libbspline-doc
echo "dpkg-deb -c: the program, each library's files and the reference in their packages"
if grep -E '\.h$|/include/' "$work/bspline.list"; then
    fail "headers in the bspline package"
fi
if grep -iE 'widget|fltk' "$work/libbspline-curve-dev.list"; then
    fail "widget or FLTK files in libbspline-curve-dev"
fi
# A program is any file with an execute bit, wherever it lies.
for name in libbspline-curve-dev libbspline-widget-dev libbspline-doc; do
    if grep -E '^-..x|/bin/' "$work/$name.list"; then
        fail "programs in the $name package"
    fi
done
echo "dpkg-deb -c: no header in bspline, no FLTK file in libbspline-curve-dev, no program in" \
    "the library and reference packages"

# The curve library depends on nothing; the widget on it and on FLTK's -dev package alone.
depends() { dpkg-deb -f "$debs/${1}_"*.deb Depends; }
curve_depends=$(depends libbspline-curve-dev)
[[ -z $curve_depends ]] || fail "libbspline-curve-dev depends on $curve_depends"
widget_depends=$(depends libbspline-widget-dev)
[[ $widget_depends == "libbspline-curve-dev (= $(dpkg-deb -f "$debs"/libbspline-curve-dev_*.deb \
    Version)), libfltk1.3-dev" ]] || fail "libbspline-widget-dev depends on $widget_depends"
echo "Depends: libbspline-curve-dev: none; libbspline-widget-dev: $widget_depends"
echo "install-check passed"
