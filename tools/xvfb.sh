# shellcheck shell=bash
# Sourced by the scripts and tests that run the editor in an X server of its own (Xvfb) where
# xvfb-run does not fit (a chosen screen, a server without an extension, several servers
# started at once): starting the server and the editor, finding and capturing the editor's
# window, and cleaning up.
#
# begin_session: makes the temporary folder $work and sets the traps that, however the script
# ends, stop the editor and the server and remove the folder. Call it first.
#
# start_xvfb SECONDS [SCREEN [SERVER_ARGUMENT...]]: starts an X server (Xvfb) with one screen
# of SCREEN (WIDTHxHEIGHTxDEPTH; by default larger than the editor's window wherever it is
# placed, as a capture needs the whole window on the screen) and any further arguments, such as
# -extension DOUBLE-BUFFER to leave that extension out. The server picks its display number
# itself (-displayfd): it takes the first number whose sockets it can bind, the abstract one
# included, which every process on the machine shares (a chroot too), so servers started at
# once never take the same one, and a server that another one started later, with that number
# named, cannot take over. It runs with -noreset: by default a server resets when its last
# client leaves, and a client that connects during the reset is dropped ("Can't open
# display"), as happens between two steps that each start a client. Keeps the server's log and
# display number in $session_dir ($work unless set), waits up to SECONDS for it to accept
# clients, and points DISPLAY at it (exported, so every program started after it uses it).
# Sets xvfb_pid. Returns 1, with the server's exit status and log on stderr, when it does not
# start in time.
#
# start_window_program SECONDS COMMAND...: starts COMMAND (the editor, or a tool that runs it),
# its output going to $session_dir/program.log, and waits up to SECONDS for the editor's
# window. Sets program_pid and window. Returns 1, saying why on stderr (explain_session), when
# no window appears.
#
# start_editor PROGRAM SECONDS: start_window_program, then gives the window the keyboard.
#
# stop_editor: stops the editor that start_editor started, if it still runs.
#
# explain_session: says on stderr what has gone away: the X server, with its exit status and
# the end of its log; the program, with its exit status and the end of its log; or the window,
# while the program still runs. Says nothing while all of them are there. A session that ends
# with a failure (begin_session's trap) says it too.
#
# require_tools SCRIPT TOOL...: exits with an error naming SCRIPT and the first missing TOOL.
#
# build_xprobe: compiles the end-to-end tests' X client (tests/e2e/xprobe.cpp) into $work for
# the scripts whose build tree has no tests, and sets xprobe. Needs c++ and Xlib's headers,
# which the build packages bring (tools/deps.sh).
# wait_drawn SECONDS: waits until the editor has drawn all that was sent to it before: xprobe
# pings the window, and the editor answers once it has drawn (app/PingAnswer.cpp). Returns 1,
# saying why, when no answer comes within SECONDS.
# capture FILE: the window's contents as a PNG file.
# is_drawn FILE: true when the picture shows a drawing (see below).
# capture_drawn FILE SECONDS: waits for the drawing (wait_drawn) and captures the window into
# FILE; returns 1 when no answer comes within SECONDS or the capture shows no drawing.

# ImageMagick's own programs by full path: another import or identify may come first on PATH.
readonly session_import=/usr/bin/import session_identify=/usr/bin/identify

xvfb_pid='' program_pid='' window='' work=''

begin_session() {
    work=$(mktemp -d)
    trap end_session EXIT
    trap "exit 1" INT TERM HUP
}

end_session() {
    (($? == 0)) || explain_session
    stop_editor
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$work"
}

start_xvfb() {
    # Names of their own: the scripts that source this have variables of theirs.
    local server_seconds=$1 server_screen=${2:-1600x1200x24} server_dir=${session_dir:-$work}
    shift $(($# < 2 ? $# : 2))
    Xvfb -displayfd 3 -screen 0 "$server_screen" -nolisten tcp -noreset "$@" \
        3>"$server_dir/display" 2>"$server_dir/xvfb.log" &
    xvfb_pid=$!
    local server_deadline=$((SECONDS + server_seconds))
    # The server writes its number once it accepts clients.
    until grep -qs '^[0-9]' "$server_dir/display"; do
        if ! session_process_runs "$xvfb_pid"; then
            explain_session
            return 1
        fi
        if ((SECONDS >= server_deadline)); then
            echo "the X server did not accept clients within $server_seconds s; its log:" >&2
            cat "$server_dir/xvfb.log" >&2
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=:$(head -n 1 "$server_dir/display")
    export DISPLAY
}

start_window_program() {
    local window_seconds=$1 window_dir=${session_dir:-$work}
    shift
    "$@" >"$window_dir/program.log" 2>&1 &
    program_pid=$!
    window=$(timeout "$window_seconds" xdotool search --sync --onlyvisible --name '^B-spline$' |
        head -n 1) || true
    [[ -z $window ]] || return 0
    explain_session
    if session_process_runs "$program_pid" && session_process_runs "$xvfb_pid"; then
        echo "no window titled B-spline within $window_seconds s; the program's log:" >&2
        cat "$window_dir/program.log" >&2
    fi
    return 1
}

# Whether the process runs: it is there and not a zombie that nobody has waited for.
session_process_runs() {
    [[ -n $1 ]] && kill -0 "$1" 2>/dev/null &&
        [[ $(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) != Z* ]]
}

# Sets session_status to the exit status of a child process of this shell that has ended (in
# this shell: a subshell cannot wait for it).
session_status=''
session_wait() {
    session_status=0
    wait "$1" 2>/dev/null || session_status=$?
}

# Says that a process of the session has ended, with its exit status and the end of its log.
#   explain_exit WHAT PID LOG
explain_exit() {
    session_wait "$2"
    echo "$1, process $2, exited with status $session_status; the end of its log:" >&2
    tail -n 20 "$3" >&2
}

explain_session() {
    local dir=${session_dir:-$work}
    if [[ -n $xvfb_pid ]] && ! session_process_runs "$xvfb_pid"; then
        explain_exit "the X server (Xvfb${DISPLAY:+ on display $DISPLAY})" "$xvfb_pid" \
            "$dir/xvfb.log"
        xvfb_pid=''
    fi
    if [[ -n $program_pid ]] && ! session_process_runs "$program_pid"; then
        explain_exit "the program" "$program_pid" "$dir/program.log"
        program_pid=''
    elif [[ -n $window && -n $xvfb_pid ]] && ! xdotool getwindowname "$window" >/dev/null 2>&1; then
        echo "the window $window has gone, though the program (process $program_pid) runs" >&2
    fi
}

start_editor() {
    start_window_program "$2" "$1" || return 1
    # Without a window manager nobody else gives the window the keyboard.
    xdotool windowfocus --sync "$window"
}

stop_editor() {
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    program_pid=''
    # The server unmaps the window only once it has seen the connection close: until then the
    # next start_editor could find this window instead of its own.
    local deadline=$((SECONDS + 10))
    while xdotool search --onlyvisible --name '^B-spline$' >/dev/null 2>&1; do
        ((SECONDS < deadline)) || break
        sleep 0.05
    done
}

require_tools() {
    local script=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$script: $tool is missing" >&2; exit 1; }
    done
}

build_xprobe() {
    local sources
    sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e" && pwd)
    xprobe=$work/xprobe
    c++ -std=c++17 -O2 -o "$xprobe" "$sources/xprobe.cpp" "$sources/WindowPing.cpp" -lX11
}

wait_drawn() { "$xprobe" sync "$window" "$1"; }

capture() { "$session_import" -window "$window" "png:$1"; }

# A drawing has some pixel with a colour channel at 0, as the black curve has; a window not yet
# drawn is all one colour, which has none.
is_drawn() { [[ $("$session_identify" -format '%[fx:minima]' "$1") == 0 ]]; }

capture_drawn() { wait_drawn "$2" && capture "$1" && is_drawn "$1"; }
