#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, skipping those already there.
# Usage: bash tools/deps.sh run|test|fuzz|bench|docs|apidoc|package
set -euo pipefail

# FLTK's CMake package loads only when fluid is installed, and links libfltk against the X,
# Xft and cairo libraries by their .so files, which only the -dev packages provide.
build=(build-essential cmake libfltk1.3-dev fluid libx11-dev libxinerama-dev libxcursor-dev
    libxft-dev libcairo2-dev)
test=(libgtest-dev xvfb xauth xdotool x11-utils valgrind libxtst-dev)
fuzz=(clang libclang-rt-dev)
bench=(libbenchmark-dev)
docs=(xvfb xauth xdotool imagemagick optipng python3-matplotlib)
apidoc=(doxygen)
package=(dpkg-dev file lintian desktop-file-utils mandoc pkgconf)

case "${1:-test}" in
run) wanted=("${build[@]}") ;;
test) wanted=("${build[@]}" "${test[@]}") ;;
fuzz) wanted=("${build[@]}" "${fuzz[@]}") ;;
bench) wanted=("${build[@]}" "${test[@]}" "${bench[@]}") ;;
docs) wanted=("${build[@]}" "${bench[@]}" "${docs[@]}") ;;
apidoc) wanted=("${apidoc[@]}") ;;
package) wanted=("${build[@]}" "${apidoc[@]}" "${package[@]}") ;;
*) echo "usage: $0 run|test|fuzz|bench|docs|apidoc|package" >&2; exit 2 ;;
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
