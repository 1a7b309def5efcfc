#!/usr/bin/env bash
# Runs the partial-redraw property test in an X server of its own (Xvfb), with or without the
# double-buffer extension: with it, a double-buffered window shows its whole back buffer after
# each drawing; without it, the toolkit copies only the damaged region to the screen.
#   redraw_property.sh with-dbe|without-dbe TEST_PROGRAM [TEST ARGUMENTS...]
set -euo pipefail

readonly usage="usage: redraw_property.sh with-dbe|without-dbe TEST_PROGRAM [ARGUMENTS...]"
(($# >= 2)) || { echo "$usage" >&2; exit 2; }
readonly mode=$1 program=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
readonly here
# Two windows side by side, with room around them.
readonly screen=1800x1000x24
readonly start_seconds=30

server_arguments=(-displayfd 3 -screen 0 "$screen" -nolisten tcp)
case $mode in
with-dbe) export BSPLINE_TEST_XDBE=yes ;;
without-dbe)
    server_arguments+=(-extension DOUBLE-BUFFER)
    export BSPLINE_TEST_XDBE=no
    ;;
*) echo "$usage" >&2; exit 2 ;;
esac

work=$(mktemp -d)
xvfb_pid=''
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

Xvfb "${server_arguments[@]}" 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
deadline=$((SECONDS + start_seconds))
until grep -qs '^[0-9]' "$work/display"; do
    if ((SECONDS >= deadline)) || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

# Built with sanitizers, the test reports fontconfig's own leaks at its exit without these.
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$program" "$@"
