# shellcheck shell=bash
# Sourced by the scripts that open the editor's window without a display of their own.
#
# start_xvfb WORK SECONDS: starts an X server (Xvfb) on a display number that it picks itself,
# keeping its log and display number in the folder WORK, waits up to SECONDS for it to accept
# clients, and points DISPLAY at it. Sets xvfb_pid; the caller stops the server. Returns 1,
# with the server's log on stderr, when it does not start in time.
start_xvfb() {
    local work=$1 seconds=$2
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    # shellcheck disable=SC2034 # read by the caller, which stops the server
    xvfb_pid=$!
    local deadline=$((SECONDS + seconds))
    until grep -qs '^[0-9]' "$work/display"; do
        ((SECONDS < deadline)) || { cat "$work/xvfb.log" >&2; return 1; }
        sleep 0.1
    done
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
}
