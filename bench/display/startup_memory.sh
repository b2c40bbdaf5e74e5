#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the resident memory of korvix is made of after start-up, under a virtual X server.
#
#   bench/display/startup_memory.sh [BUILD_DIR [SECONDS]]
#
# Starts `korvix --emulate=bench` on Xvfb (display :11 unless KORVIX_MEMORY_DISPLAY says
# otherwise), waits SECONDS (default 10) and prints its VmRSS, VmHWM and the resident
# kilobytes by mapping from /proc/PID/smaps: the program, each shared library group (Qt,
# fonts and text, graphics, C++ and C runtime, other), fonts and other mapped files, the
# heap and anonymous memory. With KORVIX_MEMORY_HEAPTRACK=1 it runs under heaptrack
# instead and prints heaptrack's summary of the program's own allocations.
#
# With KORVIX_MEMORY_WATCH=MINUTES it instead runs Auto mode that long, offscreen, and
# prints VmRSS once a minute (growth over a long run).
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
screen=${KORVIX_MEMORY_DISPLAY:-:11}
korvix=$(realpath "$build/app/korvix")
work=$(mktemp -d)
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config LC_ALL=C

if [ -n "${KORVIX_MEMORY_WATCH:-}" ]; then
    QT_QPA_PLATFORM=offscreen "$korvix" --emulate=bench >/dev/null 2>&1 &
    app=$!
    for m in $(seq 0 "$KORVIX_MEMORY_WATCH"); do
        [ "$m" -gt 0 ] && sleep 60
        echo "minute $m: $(awk '/^VmRSS/ {print $2, $3}' /proc/$app/status)"
    done
    exit 0
fi

Xvfb "$screen" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$screen
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

if [ "${KORVIX_MEMORY_HEAPTRACK:-0}" = 1 ]; then
    heaptrack -o "$work/heap" "$korvix" --emulate=bench >/dev/null 2>&1 &
    tracer=$!
    sleep "$seconds"
    # The program heaptrack started: its child, or heaptrack's own process after an exec.
    target=$(pgrep -P "$tracer" -x korvix || echo "$tracer")
    kill -TERM "$target" 2>/dev/null || true  # heaptrack has streamed its data by then
    wait "$tracer" || true
    heaptrack_print -f "$work"/heap*.zst --print-peaks 0 --print-allocators 0 --print-temporary 0 \
        --print-leaks 0 2>/dev/null | sed -n '/^total runtime/,$p'
    # The largest peak consumers, each with the first frame in the program's own code.
    heaptrack_print -f "$work"/heap*.zst --print-peaks 1 --peak-limit 8 --print-allocators 0 \
        --print-temporary 0 --print-leaks 0 2>/dev/null |
        awk '/peak memory consumed/ {print; want = 1; next} want && /at .*\/app\// {print "   " $0; want = 0}'
    exit 0
fi

"$korvix" --emulate=bench >/dev/null 2>&1 &
app=$!
sleep "$seconds"
grep -E '^(VmRSS|VmHWM|RssAnon|RssFile|RssShmem)' /proc/$app/status
awk -v prog="$korvix" '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]"; next }
    /^Rss:/ {
        g = name
        if (name == prog) g = "korvix itself"
        else if (name ~ /libQt6/) g = "Qt libraries"
        else if (name ~ /(libicu|libfreetype|libharfbuzz|libfontconfig|libpng|libgraphite|libexpat|libbrotli)/) g = "text and fonts libraries"
        else if (name ~ /(libGL|libEGL|libGLX|libxcb|libX|libxkb|libdrm|libgbm|libvulkan|libglapi)/) g = "X and graphics libraries"
        else if (name ~ /(libstdc|libc\.so|libm\.so|libgcc|ld-linux|libpthread)/) g = "C and C++ runtime"
        else if (name ~ /\.so/) g = "other libraries"
        else if (name ~ /fonts|\.ttf|\.otf|\.pcf/) g = "font files"
        else if (name ~ /^\//) g = "other mapped files"
        kb[g] += $2
    }
    END { for (g in kb) printf "%8d kB  %s\n", kb[g], g }' /proc/$app/smaps | sort -rn
