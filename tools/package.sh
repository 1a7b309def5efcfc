#!/usr/bin/env bash
# Builds a release with Debian's hardening flags and makes the two Debian packages,
# bspline_VERSION_ARCH.deb and libbspline-dev_VERSION_ARCH.deb, in build/package/.
# libbspline-dev carries the API reference, built by Doxygen with the release (BSPLINE_APIDOC);
# any Doxygen warning fails the build. The build tree stays in build/package-tree/
# (tools/install-check.sh installs from it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh package

readonly tree=build/package-tree out=build/package
# The compiler and linker flags that Debian builds its own packages with (fortify, stack
# protector, read-only relocations, immediate binding), less -g: no debug symbol package is
# made, and CPack strips the program but not the static libraries.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# /usr at configure time gives the multiarch library folder (lib/x86_64-linux-gnu).
cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DBSPLINE_TESTS=OFF -DBSPLINE_APIDOC=ON \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$tree" -j "$(nproc)" >/dev/null
(cd "$tree" && cpack -G DEB -B "$PWD/cpack" >/dev/null)

mkdir -p "$out"
rm -f "$out"/*.deb
cp "$tree"/cpack/*.deb "$out"/
ls -1 "$out"/*.deb
