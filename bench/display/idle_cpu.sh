#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU share of an idle korvix and of the X server, under a virtual X server (Xvfb).
#
#   bench/display/idle_cpu.sh [BUILD_DIR] [SECONDS]
#
# Three cases, each measured for SECONDS (default 60) after a settling time:
#   stopped  a project loaded at start-up, which is shown and not started
#   auto     the emulator's bench signals in Auto mode (captures keep arriving)
#   waiting  Normal mode on the quiet emulator (a project saved in Normal mode, then Start
#            clicked): the trigger never comes
# Prints one line per case: the CPU share of korvix and of Xvfb (pidstat's %CPU of one
# core, averaged over the stretch). Needs xvfb, sysstat and xdotool (scripts/setup.sh).
set -euo pipefail

build=${1:-build}
seconds=${2:-60}
settle=${KORVIX_IDLE_SETTLE:-8}
screen=${KORVIX_IDLE_DISPLAY:-:11}
korvix=$(realpath "$build/app/korvix")
cli=$(realpath "$build/tools/korvix-cli")
work=$(mktemp -d)
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb "$screen" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$screen XDG_CONFIG_HOME=$work/config LC_ALL=C
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
"$cli" new "$work/stopped.kvx" >/dev/null
"$cli" capture --emulate=bench,instant --mode normal --trigger rising:ACLK --output "$work/normal.kvx" >/dev/null

# The mean %CPU of a process over the stretch, from pidstat's one-second samples.
share() {
    pidstat -u -p "$1" 1 "$seconds" | awk '/^Average/ {print $(NF-2)}'
}

measure() {
    local name=$1
    shift
    "$korvix" "$@" >"$work/$name.log" 2>&1 &
    app=$!
    sleep "$settle"
    if [ "$name" = waiting ]; then click_start; fi
    share "$app" >"$work/app" &
    local a=$!
    share "$xvfb" >"$work/x"
    wait "$a"
    printf '%-8s korvix %5s %%  Xvfb %5s %%\n' "$name" "$(cat "$work/app")" "$(cat "$work/x")"
    kill "$app" 2>/dev/null || cat "$work/$name.log" >&2
    wait "$app" 2>/dev/null || true
    app=
}

# Start, clicked where the control panel places it: the panel's top-left corner is 10
# pixels below the view's top and 239 left of its right edge, Start 522 below that.
click_start() {
    local win geometry width top
    win=$(xdotool search --sync --name '^Korvix' | head -1)
    geometry=$(xdotool getwindowgeometry --shell "$win")
    width=$(echo "$geometry" | awk -F= '/^WIDTH/ {print $2}')
    top=${KORVIX_IDLE_VIEW_TOP:-64}  # menu bar and tool bar
    local left=$((width - 236 - 3))
    xdotool mousemove --window "$win" $((left + 59)) $((top + 10 + 539)) click 1
    sleep 1
    started=$(wc -l <"$PROBELINK_TRACE")
}

measure stopped "$work/stopped.kvx"
measure auto --emulate=bench
PROBELINK_TRACE=$work/trace measure waiting --emulate=quiet "$work/normal.kvx"
# Waiting polls the instrument's status: a trace that grows after Start shows it was clicked.
echo "waiting: $(($(wc -l <"$work/trace") - started)) instrument operations after Start"
