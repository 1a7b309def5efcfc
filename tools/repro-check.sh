#!/usr/bin/env bash
# Proves that the Debian packages are reproducible: clones the last commit twice, into two
# folders of different names and depths, runs tools/package.sh in each and compares the
# packages' SHA-256 sums, which must be the same. The clones are made in a temporary folder
# and removed afterwards; the working tree is not touched (uncommitted changes are left out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh package

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
readonly first=$work/a second=$work/second/clone
mkdir -p "$(dirname "$second")"
for clone in "$first" "$second"; do
    git clone --quiet --no-hardlinks . "$clone"
    echo "== $clone ($(git -C "$clone" log -1 --format='%h, committed %ci'))"
    # It prints SOURCE_DATE_EPOCH and the packages' sums.
    bash "$clone/tools/package.sh"
    (cd "$clone/build/package" && sha256sum ./*.deb) >"$clone.sums"
done
if ! diff -u "$first.sums" "$second.sums"; then
    echo "repro-check: the two builds differ" >&2
    exit 1
fi
echo "repro-check: the packages of both clones are byte for byte the same"
