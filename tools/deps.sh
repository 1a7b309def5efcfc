#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, skipping those already there.
# Usage: bash tools/deps.sh run|test|fuzz|bench|docs|apidoc|package|install-check|fresh-root
set -euo pipefail

# FLTK comes from fltk-config (cmake/bspline-fltk.cmake), which libfltk1.3-dev ships; that
# package brings Xlib's -dev package, which the program uses too.
base=(build-essential cmake)
build=("${base[@]}" libfltk1.3-dev)
test=(libgtest-dev xvfb xauth xdotool x11-utils valgrind libxtst-dev)
fuzz=(clang libclang-rt-dev)
# tools/bench_targets.py reads the benchmarks' JSON with Debian's python3.
bench=(libbenchmark-dev python3)
docs=(xvfb xauth xdotool imagemagick optipng python3-matplotlib)
apidoc=(doxygen)
package=(dpkg-dev file lintian desktop-file-utils mandoc pkgconf appstream git)
# The installed example is run in an X server of its own.
example_run=(xvfb xauth xdotool)
fresh_root=(debootstrap)

case "${1:-test}" in
run) wanted=("${build[@]}") ;;
test) wanted=("${build[@]}" "${test[@]}") ;;
fuzz) wanted=("${base[@]}" "${fuzz[@]}") ;;
bench) wanted=("${build[@]}" "${test[@]}" "${bench[@]}") ;;
docs) wanted=("${build[@]}" "${bench[@]}" "${docs[@]}") ;;
apidoc) wanted=("${base[@]}" "${apidoc[@]}") ;;
package) wanted=("${build[@]}" "${apidoc[@]}" "${package[@]}") ;;
install-check) wanted=("${build[@]}" "${apidoc[@]}" "${package[@]}" "${example_run[@]}") ;;
fresh-root) wanted=("${fresh_root[@]}") ;;
*) echo "usage: $0 run|test|fuzz|bench|docs|apidoc|package|install-check|fresh-root" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || {
            echo "Missing packages: ${missing[*]}. Run this as root, or install sudo." >&2
            exit 1
        }
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi
