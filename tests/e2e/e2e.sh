#!/usr/bin/env bash
# End-to-end checks of the editor in a real X server of its own (Xvfb), driven by xdotool.
# Usage: e2e.sh CASE PROGRAM XPROBE [REDRAW_CHECK]
#   CASE: window | pixels | drag | drag_release | limit | exit_q | exit_escape | exit_close | leaks_escape | leaks_close | redraw
#   REDRAW_CHECK: the checker that the redraw case runs (redraw_check.cpp)
# Every capture is kept as a PPM picture in ./e2e-out/CASE/ (the test's working directory), with
# the logs of the X server and the program, to look at when a check fails.
# shellcheck disable=SC2054 # checks are words like 200,150=red, not lists
set -euo pipefail

readonly case_name=$1 program=$2 xprobe=$3 redraw_check=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
readonly here
readonly out=$PWD/e2e-out/$case_name
# Seconds to wait for a window, a redraw or an exit. Generous, because the program may run
# under AddressSanitizer or valgrind; every wait ends as soon as its condition holds, and a
# redraw is waited for by the editor's answer to a ping (xprobe), never by a time.
wait_seconds=30
readonly skipped=77

rm -rf "$out"
mkdir -p "$out"

# Built with sanitizers, the program reports leaks at its exit and then fails; the libraries'
# own are not the program's.
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The X server and the program come from the shared helpers, with their logs kept in $out.
# shellcheck source=tools/xvfb.sh
source "$here/../../tools/xvfb.sh"
session_dir=$out

cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    return 0
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

fail() {
    echo "FAILED [$case_name]: $*" >&2
    explain_session
    echo "captures and logs: $out" >&2
    exit 1
}

# Polls COMMAND until it succeeds or wait_seconds pass.
poll() {
    local deadline=$((SECONDS + wait_seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Starts the program (with any arguments given) and waits for its window.
start_program() {
    start_window_program "$wait_seconds" "$@" || fail "no window titled B-spline appeared"
}

# Gives the window the keyboard focus; without a window manager nobody else does.
focus() { xdotool windowfocus --sync "$window"; }

# expect STEP CHECK...: the window shows what every CHECK says (see xprobe.cpp), once the
# editor has drawn all the input sent so far asked for. The capture is saved as STEP.ppm.
expect() {
    local step=$1
    shift
    "$xprobe" expect "$window" "$wait_seconds" "$out/$step.ppm" "$@" || fail "step $step"
}

# drag BUTTON FROM_X FROM_Y TO_X TO_Y: press at one window position, move in steps and release
# once the point's circle is drawn at the end. The toolkit merges the pointer motions that are
# queued together into one, delivered after the queue is read: a release sent along with them
# would end the drag before the point has moved.
drag() {
    local button=$1 x=$2 y=$3 to_x=$4 to_y=$5
    local steps=10 i
    local moves=(mousemove --window "$window" "$x" "$y" mousedown "$button")
    for ((i = 1; i <= steps; i++)); do
        moves+=(mousemove --window "$window" $((x + (to_x - x) * i / steps))
            $((y + (to_y - y) * i / steps)))
    done
    xdotool "${moves[@]}"
    # shellcheck disable=SC2046 # circle gives several checks
    expect "dragging_$button" $(circle "$to_x" "$to_y")
    xdotool mouseup "$button"
}

program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# Waits for the program to end by itself; sets exit_status.
wait_exit() {
    poll program_ended || fail "the program did not end"
    exit_status=0
    wait "$program_pid" || exit_status=$?
    program_pid=
}

# --- What the starting window shows ----------------------------------------------------------
# circle X Y: the checks of a control point's red circle outline in the 8x8 box from (X-4,Y-4):
# its leftmost, rightmost, top and bottom pixels.
circle() {
    local x=$1 y=$2
    echo "$((x - 4)),$y=red $((x + 3)),$y=red $x,$((y - 4))=red $x,$((y + 3))=red"
}
# Control points (200,150), (200,450), (600,150), (600,450), each circle empty inside.
read -ra start_circles <<<"$(circle 200 150) $(circle 200 450) $(circle 600 150) $(circle 600 450)
    198,149=white 198,449=white 598,149=white 598,449=white"
# The polygon: down the left side, the diagonal up to (600,150), down the right side.
start_polygon=(200,300=red 300,375=red 500,225=red 600,300=red)
start_polygon_gone=(200,300=white 300,375=white 500,225=white 600,300=white)
# The curve, 4 pixels wide in black, from about (266,350) through (400,300) to about (533,250),
# and nothing beyond its ends.
start_curve=(270,349=black 280,347=black 290,346=black 300,343=black 310,340=black
    327,333=black 350,323=black 380,309=black 400,299=black 420,289=black 450,276=black
    490,258=black 500,255=black 510,252=black 520,251=black 530,249=black
    262,349=white 537,249=white)
# The anti-aliased numbers "0" and "2" above their circles; the boxes hold no line.
labels=(196,136,203,145=shade 596,136,603,145=shade)
labels_gone=(196,136,203,145=noshade 596,136,603,145=noshade)
background=(700,550=white 100,100=white 400,500=white 400,100=white)

check_window() {
    # Arguments that a toolkit or a program might read change nothing.
    start_program "$program" -geometry 300x200+5+5 -display nowhere:0 -iconic extra
    local name class icon hints info
    name=$(xprop -id "$window" WM_NAME)
    [[ $name == 'WM_NAME(STRING) = "B-spline"' ]] || fail "title: $name"
    # The class that the desktop entry's StartupWMClass names (the toolkit capitalizes the
    # second part), and the compiled-in icon.
    local entry=$here/../../packaging/io.github.bspline.bspline.desktop wm_class
    wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
    [[ -n $wm_class ]] || fail "no StartupWMClass in $entry"
    class=$(xprop -id "$window" WM_CLASS)
    [[ $class == "WM_CLASS(STRING) = \"$wm_class\", \"${wm_class^}\"" ]] || fail "class: $class"
    icon=$(xprop -id "$window" _NET_WM_ICON | head -n 1)
    [[ $icon == *'Icon (48 x 48):' ]] || fail "icon: $icon"
    info=$(xwininfo -id "$window")
    if ! grep -q 'Width: 800$' <<<"$info" || ! grep -q 'Height: 600$' <<<"$info"; then
        fail "size: $(grep -E 'Width|Height' <<<"$info")"
    fi
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    if ! grep -q 'minimum size: 800 by 600$' <<<"$hints" ||
        ! grep -q 'maximum size: 800 by 600$' <<<"$hints"; then
        fail "the window can be resized: $hints"
    fi
    expect start "${start_circles[@]}" "${start_curve[@]}"
}

check_pixels() {
    start_program "$program"
    focus
    expect start "${start_circles[@]}" "${start_polygon[@]}" "${start_curve[@]}" "${labels[@]}" \
        "${background[@]}"
    xdotool key p
    expect polygon_off "${start_polygon_gone[@]}" "${start_circles[@]}" "${start_curve[@]}" \
        "${labels[@]}"
    xdotool key p
    expect polygon_on "${start_polygon[@]}"
    xdotool key l
    expect labels_off "${labels_gone[@]}" "${start_circles[@]}" "${start_polygon[@]}"
    xdotool key l
    expect labels_on "${labels[@]}"

    # One subdivision: 5 points (200,300), (250,375), (400,300), (550,225), (600,300) on the
    # same curve, numbered up to 4; the old end points and the polygon's old corners are gone.
    xdotool key r
    local refined_circles
    read -ra refined_circles <<<"$(circle 200 300) $(circle 250 375) $(circle 400 300)
        $(circle 550 225) $(circle 600 300)"
    expect refined "${start_curve[@]}" "${refined_circles[@]}" \
        196,150=white 603,450=white 200,200=white 600,400=white \
        220,330=red 580,270=red 596,286,603,295=shade
    xdotool key p
    expect refined_polygon_off 220,330=white 580,270=white "${refined_circles[@]}" \
        "${start_curve[@]}"
}

check_drag() {
    start_program "$program"
    expect start "${start_circles[@]}" "${start_curve[@]}"
    # Point 0 up by 100 with the left button: its circle, number and polygon edge follow to
    # exactly the pointer position, and the start of the curve rises from (266,350) to
    # (266,333) while its far end stays.
    drag 1 200 150 200 50
    # shellcheck disable=SC2046 # circle gives several checks
    expect left_drag $(circle 200 50) 196,36,203,45=shade 196,150=white 203,150=white \
        200,100=red 270,349=white 270,333=black 300,343=white 300,333=black \
        500,255=black 530,249=black
    # Point 3 down by 100 with the right button: the same at the other end.
    drag 3 600 450 600 550
    # shellcheck disable=SC2046
    expect right_drag $(circle 600 550) 596,450=white 603,450=white 600,500=red \
        530,249=white 530,266=black 500,255=white 500,266=black 270,333=black 300,333=black
}

# Press, move and release in one go, with no wait: the toolkit may hand over the last motion
# only after the release, and the point must still end where the button was let go.
check_drag_release() {
    start_program "$program"
    expect start "${start_circles[@]}" "${start_curve[@]}"
    # Several motions queued together are merged and delivered after the release.
    local moves=(mousemove --window "$window" 200 150 mousedown 1) i
    for ((i = 1; i <= 10; i++)); do
        moves+=(mousemove --window "$window" $((200 + 12 * i)) $((150 - 6 * i)))
    done
    xdotool "${moves[@]}" mouseup 1
    # shellcheck disable=SC2046 # circle gives several checks
    expect released $(circle 320 90) 196,150=white 203,150=white 316,76,323,85=shade
    # A click that does not move leaves the point where it is.
    xdotool mousemove --window "$window" 323 93 click 1
    # shellcheck disable=SC2046
    expect clicked $(circle 320 90)
}

# end_program HOW: asks the program to end by "q", Escape or the window manager's close
# request, waits for it and wants exit status 0.
end_program() {
    local how=$1
    case $how in
    q) xdotool key q ;;
    escape) xdotool key Escape ;;
    close) "$xprobe" close "$window" ;;
    esac
    wait_exit
    ((exit_status == 0)) || fail "exit status $exit_status after $how"
}

check_exit() {
    start_program "$program"
    focus
    expect start "${start_circles[@]}"
    end_program "$1"
}

# Holds "r" well past the largest count the keys reach (16387 points, after 14 steps), drags
# the first point far, and wants the program to keep answering: the dragged circle is drawn,
# "l" hides the numbers, and "q" still ends it with status 0.
check_limit() {
    local presses=20
    start_program "$program"
    focus
    expect start "${start_circles[@]}"
    xdotool key --delay 20 --repeat "$presses" r
    # The first point has moved down onto the start of the curve, at about (266.7,350).
    drag 1 266 350 40 560
    expect dragged 36,546,43,555=shade 150,150=white
    xdotool key l
    expect labels_off 36,546,43,555=noshade
    end_program q
}

# Runs the program under valgrind, edits a little, ends it the given way and wants no leak of
# the program's own and no memory error (either makes valgrind end with status 99).
check_leaks() {
    local how=$1
    if ! command -v valgrind >/dev/null; then
        echo "valgrind is not installed: leak check skipped"
        exit "$skipped"
    fi
    wait_seconds=60
    local log=$out/valgrind.log
    start_program valgrind --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
        --suppressions="$here/valgrind.supp" --log-file="$log" "$program"
    focus
    expect start "${start_circles[@]}"
    drag 1 200 150 200 50
    expect dragged 196,50=red
    # The first of the refined points is now (200,250), numbered 0; (520,240) is on the
    # polygon edge from (400,300) to (550,225).
    xdotool key r
    expect refined 196,250=red 196,236,203,245=shade 520,240=red
    xdotool key p l
    expect toggled 196,236,203,245=noshade 520,240=white 196,250=red
    end_program "$how"
    grep -E 'definitely lost|no leaks are possible|ERROR SUMMARY' "$log" || true
    grep -qE 'definitely lost: 0 bytes|no leaks are possible' "$log" || fail "leak (see $log)"
}

# Random drags at 4, 35, 1027 and 16387 points, after each of which the window must show
# exactly what a full redraw shows. The checker fakes the input itself and pings the window to
# know when the program has drawn it all. REDRAW_SEED, when set, seeds other random drags than
# the usual ones.
check_redraw() {
    [[ -n $redraw_check ]] || fail "no checker given"
    start_program "$program"
    "$redraw_check" "$window" "$program_pid" "$xvfb_pid" "$out" ${REDRAW_SEED:+"$REDRAW_SEED"} |
        tee "$out/redraw_check.log" || fail "the redraw check failed"
    # Its last line says that it checked every stage: one that ends early fails, whatever its
    # exit status.
    [[ $(tail -n 1 "$out/redraw_check.log") == "redraw_check: every stage checked" ]] ||
        fail "the redraw check ended before its last stage"
}

start_xvfb "$wait_seconds" || fail "Xvfb did not start (see xvfb.log)"
case $case_name in
window) check_window ;;
pixels) check_pixels ;;
drag) check_drag ;;
drag_release) check_drag_release ;;
limit) check_limit ;;
exit_q | exit_escape | exit_close) check_exit "${case_name#exit_}" ;;
leaks_escape | leaks_close) check_leaks "${case_name#leaks_}" ;;
redraw) check_redraw ;;
*) fail "unknown case" ;;
esac
echo "passed: $case_name"
