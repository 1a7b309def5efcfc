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

server_arguments=()
case $mode in
with-dbe) export BSPLINE_TEST_XDBE=yes ;;
without-dbe)
    server_arguments+=(-extension DOUBLE-BUFFER)
    export BSPLINE_TEST_XDBE=no
    ;;
*) echo "$usage" >&2; exit 2 ;;
esac

# The X server comes from the shared helper (a server without an extension is where xvfb-run
# does not fit); the session's folder and the server go when the script ends.
# shellcheck source=tools/xvfb.sh
source "$here/../../tools/xvfb.sh"
begin_session
start_xvfb "$start_seconds" "$screen" "${server_arguments[@]}" || {
    echo "Xvfb did not start" >&2
    exit 1
}

# Built with sanitizers, the test reports fontconfig's own leaks at its exit without these.
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$program" "$@"
