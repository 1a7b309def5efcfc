#!/usr/bin/env bash
# Builds a release with Debian's hardening flags and makes the Debian packages in
# build/package/: bspline, libbspline-curve-dev, libbspline-widget-dev and libbspline-doc (the
# API reference, built by Doxygen with the release; any Doxygen warning fails the build). The
# build tree is the package preset's, build/package-tree/ (tools/install-check.sh installs from
# it).
#
# The packages are reproducible: every time stamp in them is SOURCE_DATE_EPOCH, taken from the
# last commit unless the caller sets it (from the changelog's date outside a git checkout), and
# each Installed-Size is dpkg's figure from the files (packaging/deb-installed-size.cmake), so
# two builds of one commit give the same bytes wherever the sources lie, on whatever filesystem
# (tools/repro-check.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh package

readonly tree=build/package-tree out=build/package
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' packaging/changelog | head -n 1)" +%s)
fi
export SOURCE_DATE_EPOCH
# The compiler and linker flags that Debian builds its own packages with (fortify, stack
# protector, read-only relocations, immediate binding, and the source folder mapped to "." in
# what the compiler writes), less -g: no debug symbol package is made, and CPack strips the
# program but not the static libraries.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# The package preset configures for /usr, which gives the multiarch library folder
# (lib/x86_64-linux-gnu).
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build --preset package -j "$(nproc)" >/dev/null
rm -rf "$tree/cpack"
cpack --preset package >/dev/null

mkdir -p "$out"
rm -f "$out"/*.deb
cp "$tree"/cpack/*.deb "$out"/
echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
(cd "$out" && sha256sum ./*.deb)
