#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window against the acquisition thread under ThreadSanitizer, on a virtual X server.
#
#   bench/display/tsan_soak.sh BUILD_DIR [SECONDS]
#
# BUILD_DIR holds korvix built with ThreadSanitizer and the GUI, for example
#   cmake -S . -B build-tsan-gui -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
#       -DKORVIX_SANITIZE=thread -DKORVIX_BENCH=OFF -DKORVIX_TESTS=OFF
#   cmake --build build-tsan-gui --target korvix
# It starts `korvix --emulate=bench` on Xvfb (display :11 unless KORVIX_SOAK_DISPLAY says
# otherwise, 1280x720, openbox) in Auto mode, switches Export File When Trigger on into a
# private folder, and for SECONDS (default 600) drives it with xdotool: Bus Setup edits
# (Add, signal cells, rename, Delete, Ok), row drags and expands; now and then the export
# folder is taken away for a second, so that an export fails and its message comes from the
# acquisition thread. It prints the counts, the ThreadSanitizer reports' summaries and the
# log's path; the exit status is 1 when there was a report. Qt and the libraries under it
# are not built with ThreadSanitizer: tsan_qt.supp beside this script leaves their own
# memory operations out.
set -uo pipefail

build=${1:?usage: tsan_soak.sh BUILD_DIR [SECONDS]}
seconds=${2:-600}
screen=${KORVIX_SOAK_DISPLAY:-:11}
here=$(cd "$(dirname "$0")" && pwd)
korvix=$(realpath "$build/app/korvix")
work=$(mktemp -d)
trap 'kill "${app:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work/export" "$work/export.away"' EXIT
mkdir -p "$work/config" "$work/export"
export XDG_CONFIG_HOME=$work/config LC_ALL=C DISPLAY=$screen

Xvfb "$screen" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
TSAN_OPTIONS="log_path=$work/tsan second_deadlock_stack=1 suppressions=$here/tsan_qt.supp" \
    "$korvix" --emulate=bench >"$work/korvix.out" 2>&1 &
app=$!

x() { xdotool "$@"; }
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# Clicks at DX,DY from the top left corner of window W's client area (N clicks).
click() {
    local w=$1 dx=$2 dy=$3 n=${4:-1} ox oy
    read -r ox oy < <(xwininfo -id "$w" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    x mousemove $((ox + dx)) $((oy + dy)) click --repeat "$n" --delay 80 1
}
drag() {
    local w=$1 dx=$2 from=$3 to=$4 ox oy
    read -r ox oy < <(xwininfo -id "$w" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    x mousemove $((ox + dx)) $((oy + from)) mousedown 1; sleep 0.1
    x mousemove $((ox + dx)) $((oy + (from + to) / 2)); sleep 0.05
    x mousemove $((ox + dx)) $((oy + to)); sleep 0.1
    x mouseup 1; sleep 0.2
}
prompts=0
dismiss() {   # the program's message boxes, answered with their default button
    local w
    for w in $(xdotool search --onlyvisible --name '^Korvix$' 2>/dev/null); do
        x windowactivate --sync "$w" 2>/dev/null; x key Return; prompts=$((prompts + 1)); sleep 0.3
    done
}

main=""
for _ in $(seq 120); do main=$(window '^Korvix \('); [ -n "$main" ] && break; sleep 0.5; done
[ -n "$main" ] || { echo "korvix did not open its window"; cat "$work/korvix.out"; exit 2; }
sleep 5
dismiss
# File > Export File When Trigger > Setup...: at most 99999 files, into the private folder.
click "$main" 19 8; sleep 0.6; click "$main" 107 361; sleep 0.6; click "$main" 400 361; sleep 1.5
setup=$(window '^Export When Trigger Setup$')
[ -n "$setup" ] || { echo "the export setup did not open"; exit 2; }
click "$setup" 363 73; x key ctrl+a; x type 99999
click "$setup" 323 101; x key ctrl+a; x type "$work/export/Soak.CSV"
click "$setup" 535 129; sleep 1
# ... > Enable, and the first bus collapsed.
click "$main" 19 8; sleep 0.6; click "$main" 107 361; sleep 0.6; click "$main" 400 383; sleep 2
click "$main" 9 109; sleep 0.5

end=$(($(date +%s) + seconds))
dialogs=0 edits=0 refused=0 drags=0 expands=0 exports=0 i=0
while [ "$(date +%s)" -lt "$end" ] && kill -0 "$app" 2>/dev/null; do
    i=$((i + 1))
    dismiss
    x windowactivate --sync "$main" 2>/dev/null; x key ctrl+b; sleep 0.8
    bus=$(window '^Bus$')
    if [ -n "$bus" ]; then
        if [ $((i % 2)) -eq 1 ]; then   # a new bus of one B signal, which the first bus toggles
            click "$bus" 50 198; sleep 0.2; edits=$((edits + 1))
            for row in 53 70; do
                click "$bus" $((443 + 18 * (i % 8))) $row; sleep 0.1; edits=$((edits + 1))
            done
            click "$bus" 57 70 2; sleep 0.3
            x type --delay 20 "Soak$i"; x key Return; sleep 0.3; edits=$((edits + 1))
        else                            # the second bus deleted, the first renamed
            click "$bus" 57 70; sleep 0.2
            click "$bus" 136 198; sleep 0.2; edits=$((edits + 1))
            click "$bus" 57 53 2; sleep 0.3
            x type --delay 20 "Bus$i"; x key Return; sleep 0.3; edits=$((edits + 1))
        fi
        [ -n "$(window '^Bus$')" ] && { click "$bus" 596 198; sleep 0.5; dialogs=$((dialogs + 1)); }
        if [ -n "$(window '^Bus$')" ]; then   # refused (a bus without signals): cancelled
            refused=$((refused + 1)); dismiss; x key Escape; sleep 0.5
        fi
    fi
    for k in 1 2 3; do
        drag "$main" 50 $((109 + 23 * ((i + k) % 3))) $((109 + 23 * ((i + k + 1) % 3)))
        drags=$((drags + 1))
    done
    for row in 109 109 132 132; do click "$main" 9 $row; sleep 0.3; expands=$((expands + 1)); done
    if [ $((i % 10)) -eq 0 ]; then mv "$work/export" "$work/export.away"; sleep 1; mv "$work/export.away" "$work/export"; fi
    n=$(find "$work/export" -name 'Soak-*.csv' | wc -l)
    exports=$((exports + n))
    find "$work/export" -name 'Soak-*.csv' -delete
done
kill -0 "$app" 2>/dev/null || echo "korvix ended early: $(tail -n 3 "$work/korvix.out")"
kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
echo "seconds $seconds: Bus Setup dialogs $dialogs (edits $edits, refused $refused), row drags $drags, expands $expands, exports $exports, export messages $prompts"
reports=$(cat "$work"/tsan.* 2>/dev/null | grep -c '^WARNING: ThreadSanitizer')
echo "ThreadSanitizer reports: $reports (log: $work/tsan.*)"
cat "$work"/tsan.* 2>/dev/null | grep '^SUMMARY' | sort | uniq -c
[ "$reports" -eq 0 ]
