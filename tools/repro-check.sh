#!/usr/bin/env bash
# Proves that the Debian packages are reproducible: clones the last commit twice, one clone on a
# tmpfs and one on a disk filesystem, in folders of different names and depths, runs
# tools/package.sh in each and compares the packages' SHA-256 sums, which must be the same. The
# tmpfs is mounted in a mount namespace of its own (unshare), so it needs root, and it goes away
# with the build. The disk clone is made under WORK (default: a new folder in /var/tmp), which
# must not be a tmpfs. Both are removed afterwards; the working tree is not touched
# (uncommitted changes are left out).
# Usage: bash tools/repro-check.sh [WORK]
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || { echo "repro-check: run this as root (unshare, mount)" >&2; exit 1; }
bash tools/deps.sh package

if [[ -n ${1:-} ]]; then
    mkdir -p "$1"
    work=$(realpath "$1")
    trap 'rm -rf "$work/second" "$work/tmpfs" "$work"/*.sums' EXIT
else
    work=$(mktemp -d -p /var/tmp repro-check.XXXXXX)
    trap 'rm -rf "$work"' EXIT
fi
readonly disk=$work/second/clone tmpfs=$work/tmpfs
disk_type=$(stat -f -c %T "$work")
if [[ $disk_type == tmpfs ]]; then
    echo "repro-check: $work is on a tmpfs; give a folder on disk: bash $0 FOLDER" >&2
    exit 1
fi

# build CLONE SUMS: clones the last commit into CLONE, makes the packages there and writes their
# sums to SUMS.
build() {
    git clone --quiet --no-hardlinks . "$1"
    echo "== $1 ($(stat -f -c %T "$1"); $(git -C "$1" log -1 --format='%h, committed %ci'))"
    # It prints SOURCE_DATE_EPOCH and the packages' sums.
    bash "$1/tools/package.sh"
    (cd "$1/build/package" && sha256sum ./*.deb) >"$2"
}
export -f build

mkdir -p "$tmpfs" "$(dirname "$disk")"
# shellcheck disable=SC2016 # expanded by the inner bash
unshare --mount --propagation private bash -euo pipefail -c \
    'mount -t tmpfs -o mode=0755 repro-check "$1" && build "$1/a" "$2"' \
    _ "$tmpfs" "$work/tmpfs.sums"
build "$disk" "$work/disk.sums"
if ! diff -u "$work/tmpfs.sums" "$work/disk.sums"; then
    echo "repro-check: the packages built on tmpfs and on $disk_type differ" >&2
    exit 1
fi
echo "repro-check: the packages built on tmpfs and on $disk_type are byte for byte the same"
