#!/usr/bin/env bash
# Runs the host-window test in an X server of its own (Xvfb).
#   host_window.sh TEST_PROGRAM [TEST ARGUMENTS...]
set -euo pipefail

(($# >= 1)) || { echo "usage: host_window.sh TEST_PROGRAM [ARGUMENTS...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
readonly here
readonly start_seconds=30

# shellcheck source=tools/xvfb.sh
source "$here/../../tools/xvfb.sh"
begin_session
start_xvfb "$start_seconds" || {
    echo "Xvfb did not start" >&2
    exit 1
}

# Built with sanitizers, the test reports fontconfig's own leaks at its exit without these.
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$@"
