#!/usr/bin/env bash
# Runs a test program, or a script that runs GoogleTest programs, and fails when a GoogleTest
# program ended before its run was over: an exit(0) reached inside a test would otherwise end
# the process with status 0 in the middle of it, and count as a pass. GoogleTest creates the
# file that TEST_PREMATURE_EXIT_FILE names when a run starts and deletes it when the run ends,
# so a file left behind is a run that never ended.
#   run_to_the_end.sh PROGRAM [ARGUMENTS...]
set -uo pipefail

(($# >= 1)) || { echo "usage: run_to_the_end.sh PROGRAM [ARGUMENTS...]" >&2; exit 2; }
folder=$(mktemp -d "${TMPDIR:-/tmp}/run-to-the-end.XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
export TEST_PREMATURE_EXIT_FILE=$folder/running

"$@"
status=$?
if [[ -e $TEST_PREMATURE_EXIT_FILE ]]; then
    echo "FAILED: $1 ended with status $status before its tests were over (an early exit)" >&2
    exit 1
fi
exit "$status"
