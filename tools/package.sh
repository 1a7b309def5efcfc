#!/usr/bin/env bash
# Builds a release with Debian's hardening flags and makes the Debian packages in
# build/package/: bspline, libbspline-curve-dev, libbspline-widget-dev and libbspline-doc (the
# API reference, built by Doxygen with the release; any Doxygen warning fails the build). The
# build tree is the package preset's, build/package-tree/ (tools/install-check.sh installs from
# it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh package

readonly tree=build/package-tree out=build/package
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
(cd "$out" && sha256sum ./*.deb)
