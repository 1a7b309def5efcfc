#!/usr/bin/env bash
# What one drag event costs where a user feels it: the real editor in an X server of its own
# (Xvfb), driven by real pointer motions one every 50 ms, so that each gets a frame of its own.
# For each count the keys reach (4, 35, 1027 and 16387 points) it picks a point, sends the
# motions, waits until the editor has drawn them all (it pings the window and the editor answers
# once it has drawn everything sent before: tests/e2e/WindowPing.h), and divides the CPU time
# that the program and the X server each spent by the number of events. The CPU time is the
# scheduler's count of
# each process's time on a CPU, in nanoseconds, from /proc/PID/schedstat; where the kernel
# offers no schedstat, the user and system clock ticks of /proc/PID/stat.
#
# Usage: bash tools/drag-cost.sh [-k KEYS] [PROGRAM [EVENTS]]
#   -k KEYS: keys to press before the drag, e.g. "l" to hide the numbers.
#   PROGRAM: a built bspline; without it, a release build is made in build/release.
#   EVENTS: drag events per count (default 200).
# Prints one table row per count and the ratio of the largest count's total to the smallest's.
# A timing never fails this script.
set -euo pipefail

keys=''
if [[ ${1:-} == -k ]]; then
    keys=$2
    shift 2
fi
program=${1:+$(realpath "$1")}
events=${2:-200}
cd "$(dirname "$0")/.."
# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh
[[ "$events" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [-k KEYS] [PROGRAM [EVENTS]]" >&2; exit 2; }
readonly wait_seconds=120
# Presses of "r" from the four starting points, and the counts they give.
readonly presses=(0 5 10 14)
readonly counts=(4 35 1027 16387)
readonly interval=0.05
# How far, in pixels, the drag goes out before it turns back.
readonly reach=20
hertz=$(getconf CLK_TCK)

bash tools/deps.sh test >/dev/null
if [[ -z $program ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target bspline -j "$(nproc)" >/dev/null
    program=$PWD/build/release/app/bspline
fi

begin_session
# The X client that pings the window: the release tree builds no tests.
build_xprobe

# CPU time of a process in nanoseconds, user + system: the scheduler's count of its time on a
# CPU where the kernel offers it (/proc/PID/schedstat), else the clock ticks of
# /proc/PID/stat, whose 10 ms steps need more events for the same precision.
cpu_ns() {
    if [[ -r /proc/$1/schedstat ]]; then
        local on_cpu
        read -r on_cpu _ <"/proc/$1/schedstat"
        echo "$on_cpu"
    else
        local fields
        read -ra fields <<<"$(sed 's/.*) //' "/proc/$1/stat")"
        # After the command name comes field 3; utime is field 14 and stime field 15.
        echo $(((fields[11] + fields[12]) * 1000000000 / hertz))
    fi
}

# Waits until the editor has drawn all that was sent before, and the X server with it.
wait_for_editor() {
    wait_drawn "$wait_seconds" || { echo "drag-cost: the editor did not answer" >&2; exit 1; }
}

start_xvfb 30 || exit 1
printf '%-8s %14s %14s %14s\n' points "program ms" "X server ms" "total ms"
first_total='' last_total=''
for k in "${!counts[@]}"; do
    start_editor "$program" 30 || { echo "drag-cost: the window did not appear" >&2; exit 1; }
    if ((presses[k] > 0)); then
        xdotool key --delay 100 --repeat "${presses[k]}" r
    fi
    for key in $keys; do xdotool key "$key"; done
    # Point 1 of the starting curve; at the larger counts a point of the dense polygon lies
    # on the curve's middle, at (400, 300).
    if ((counts[k] == 4)); then x=200 y=450; else x=400 y=300; fi
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    wait_for_editor
    moves=()
    for ((i = 0; i < events; i++)); do
        # Out to the right and back again, a pixel an event, as a hand drags: every motion
        # moves the point.
        dx=$((i % (2 * reach) < reach ? i % reach + 1 : reach - i % reach - 1))
        moves+=(mousemove --window "$window" $((x + dx)) "$y" sleep "$interval")
    done
    before_program=$(cpu_ns "$program_pid") before_server=$(cpu_ns "$xvfb_pid")
    xdotool "${moves[@]}"
    wait_for_editor
    # Microseconds per event.
    program_us=$((($(cpu_ns "$program_pid") - before_program) / 1000 / events))
    server_us=$((($(cpu_ns "$xvfb_pid") - before_server) / 1000 / events))
    xdotool mouseup 1
    total=$((program_us + server_us))
    awk -v n="${counts[k]}" -v p="$program_us" -v s="$server_us" -v t="$total" \
        'BEGIN { printf "%-8s %14.2f %14.2f %14.2f\n", n, p / 1000, s / 1000, t / 1000 }'
    [[ -n $first_total ]] || first_total=$total
    last_total=$total
    stop_editor
done
awk -v a="$last_total" -v b="$first_total" -v n="${counts[-1]}" -v m="${counts[0]}" \
    'BEGIN { printf "ratio of %s points to %s: %.1fx\n", n, m, (b > 0 ? a / b : 0) }'
