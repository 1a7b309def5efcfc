#!/usr/bin/env bash
# Tries the build and the packages as a new user would, on fresh Debian roots of this machine's
# release (VERSION_CODENAME in /etc/os-release: bookworm on Debian 12, trixie on Debian 13) made
# with debootstrap (minbase), with recommended packages left out as tools/deps.sh leaves them out:
#   1. `apt-get install cmake g++ make libfltk1.3-dev`, then the "With CMake" lines of
#      docs/install.md run as they are written there, which must build and install the program;
#   2. a curve-only user: cmake g++ make pkgconf, then libbspline-curve-dev, among whose newly
#      installed packages there must be no FLTK or X package; examples/ built against it with
#      find_package and pkg-config; and the editor's sources configured and built with
#      -DBSPLINE_WIDGET=OFF there, with no FLTK installed;
#   3. in the first root, all four packages installed and examples/ built against them, widget
#      included.
# Prints how many packages each install newly installed. Needs root, network access to Debian's archive and
# about 2 GB in the work folder, on a filesystem where the roots can have device files and
# programs (debootstrap refuses one mounted nodev or noexec, as /tmp often is: a tmpfs mounted
# so by systemd); the roots are removed afterwards. It runs the lines of docs/install.md rather
# than a preset, since those lines are what it checks.
# Usage: bash tools/fresh-root-check.sh [WORK]   (default: a new folder in /var/tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || { echo "fresh-root-check: run this as root (chroot)" >&2; exit 1; }

work=${1:-/var/tmp}
mkdir -p "$work"
work=$(realpath "$work")
if [[ ,$(findmnt --noheadings --output OPTIONS --target "$work"), =~ ,(nodev|noexec), ]]; then
    echo "fresh-root-check: $work is on a filesystem mounted ${BASH_REMATCH[1]}" \
        "($(findmnt --noheadings --output TARGET --target "$work")), where debootstrap cannot" \
        "make a root; give a folder on another: bash $0 FOLDER" >&2
    exit 1
fi
[[ -n ${1:-} ]] || work=$(mktemp -d -p "$work" fresh-root-check.XXXXXX)
bash tools/deps.sh fresh-root
bash tools/package.sh >/dev/null
trap 'rm -rf "$work/base" "$work/program" "$work/curve"' EXIT
expected=$PWD/examples/curve_points.expected
# The packages are built here, so the roots are of the release they are built for.
suite=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release | tr -d '"')

fail() {
    echo "fresh-root-check: $*" >&2
    exit 1
}

# inroot ROOT COMMAND: runs COMMAND with bash in the root, with a clean environment.
inroot() {
    chroot "$1" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root \
        DEBIAN_FRONTEND=noninteractive bash -euo pipefail -c "$2"
}

# installed ROOT: the names of the packages installed in the root, sorted.
installed() {
    inroot "$1" "dpkg-query -W -f '\${db:Status-Abbrev} \${Package}\n'" | sed -n 's/^ii *//p' |
        sort
}

# apt_install ROOT NAME PACKAGES...: apt-get install in the root, its log kept as NAME.log in the
# work folder; writes the packages it newly installed to NAME.new, from dpkg's lists before and
# after (apt-get words its summary differently from one release to the next), and prints how
# many.
apt_install() {
    local root=$1 name=$2
    shift 2
    installed "$root" >"$work/$name.before"
    inroot "$root" "apt-get install $*" >"$work/$name.log" 2>&1 ||
        fail "apt-get install $* failed: see $work/$name.log"
    installed "$root" | comm -13 "$work/$name.before" - >"$work/$name.new"
    echo "[$name] apt-get install $*"
    echo "    $(wc -l <"$work/$name.new") package(s) newly installed"
}

[[ -n $suite ]] || fail "no VERSION_CODENAME in /etc/os-release"
echo "debootstrap --variant=minbase $suite (log: $work/debootstrap.log)"
debootstrap --variant=minbase "$suite" "$work/base" >"$work/debootstrap.log" 2>&1 ||
    fail "debootstrap failed: see $work/debootstrap.log"
# The apt-get line of docs/install.md, as written, answered yes; no recommended package.
printf 'APT::Get::Assume-Yes "true";\nAPT::Install-Recommends "false";\n' \
    >"$work/base/etc/apt/apt.conf.d/90fresh-root-check"
inroot "$work/base" 'apt-get update -qq'
echo "fresh root: $(inroot "$work/base" 'dpkg-query -W | wc -l') packages"
for root in program curve; do
    cp -a "$work/base" "$work/$root"
    mkdir -p "$work/$root/src" "$work/$root/debs"
    git archive HEAD | tar -x -C "$work/$root/src"
    cp build/package/*.deb "$work/$root/debs/"
done

# --- 1. the "With CMake" lines of docs/install.md -------------------------------------------
# The first code block after the heading, its comments left out.
mapfile -t lines < <(awk '/^## With CMake/ { on = 1; next }
    on && /^```/ { if (block) exit; block = 1; next }
    block { sub(/ *#.*$/, ""); print }' docs/install.md)
[[ ${#lines[@]} -ge 3 && ${lines[0]} == "apt-get install "* ]] ||
    fail "docs/install.md: no apt-get line opening the With CMake commands"
apt_install "$work/program" program "${lines[0]#apt-get install }"
for line in "${lines[@]:1}"; do
    echo "[program] $line"
    inroot "$work/program" "cd /src && $line" >>"$work/program-build.log" 2>&1 ||
        fail "'$line' failed: see $work/program-build.log"
done
status=0
message=$(inroot "$work/program" '~/.local/bin/bspline' 2>&1) || status=$?
echo "[program] ~/.local/bin/bspline without a display: exit $status, \"$message\""
[[ $status -eq 1 && $message == *'needs an X display'* ]] || fail "the installed program did not run"

# --- 2. the curve library alone -------------------------------------------------------------
apt_install "$work/curve" curve-tools cmake g++ make pkgconf
apt_install "$work/curve" curve-dev /debs/libbspline-curve-dev_*.deb
echo "[curve-dev] newly installed: $(tr '\n' ' ' <"$work/curve-dev.new")"
grep -qx libbspline-curve-dev "$work/curve-dev.new" ||
    fail "libbspline-curve-dev is not among the packages newly installed"
if grep -iE 'fltk|x11|^libx|xorg|cairo' "$work/curve-dev.new"; then
    fail "installing libbspline-curve-dev brought FLTK or X packages"
fi
inroot "$work/curve" 'cmake -S /src/examples -B /tmp/examples >/dev/null &&
    cmake --build /tmp/examples >/dev/null && /tmp/examples/curve_points' >"$work/curve.out" ||
    fail "examples/ did not build against libbspline-curve-dev"
diff -u "$expected" "$work/curve.out" || fail "curve_points (find_package): unexpected output"
inroot "$work/curve" 'c++ -std=c++17 /src/examples/curve_points.cpp \
    $(pkg-config --cflags --libs bspline-curve) -o /tmp/curve_points_pc && /tmp/curve_points_pc' \
    >"$work/curve-pc.out" || fail "examples/curve_points.cpp did not build with pkg-config"
diff -u "$expected" "$work/curve-pc.out" || fail "curve_points (pkg-config): unexpected output"
echo "[curve-dev] examples/ with find_package (curve component) and pkg-config: expected output"
inroot "$work/curve" 'cd /src && cmake -S . -B build/curve -DBSPLINE_WIDGET=OFF \
    -DBSPLINE_TESTS=OFF >/dev/null && cmake --build build/curve >/dev/null' ||
    fail "the curve library alone (-DBSPLINE_WIDGET=OFF) did not build without FLTK"
echo "[curve-dev] the editor's sources with -DBSPLINE_WIDGET=OFF: built, with no FLTK installed"

# --- 3. every package, the widget user ------------------------------------------------------
apt_install "$work/program" all-packages /debs/*.deb
inroot "$work/program" 'cmake -S /src/examples -B /tmp/examples >/dev/null &&
    cmake --build /tmp/examples >/dev/null && test -x /tmp/examples/spline_window &&
    /tmp/examples/curve_points' >"$work/all.out" ||
    fail "examples/ did not build against the four packages"
diff -u "$expected" "$work/all.out" || fail "curve_points (all packages): unexpected output"
echo "[all-packages] examples/ built with spline_window (bspline::widget); curve_points as expected"
echo "fresh-root-check passed (logs in $work)"
