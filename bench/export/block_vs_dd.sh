#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# korvix-cli export of a large compressed capture beside dd writing as many bytes in 64 KiB
# blocks (with conv=fsync, as the export syncs its file before the rename) into the same
# folder, alternating, so that both meet the same disk and page cache. dd writes zeros and,
# since a virtual disk may store zero blocks more cheaply than others, also lines of text.
#
#   bench/export/block_vs_dd.sh KORVIX_CLI FOLDER [GIGABYTES [ROUNDS [OTHER_KORVIX_CLI]]]
#
# GIGABYTES (default 30) should exceed the machine's memory so that the page cache cannot
# hold the file; FOLDER needs that much free space (one file at a time). With
# OTHER_KORVIX_CLI a second build's export (followed by `sync FILE`) runs in each round too
# (before/after figures).
# Prints each round and the medians of the per-round ratios export / dd.
set -euo pipefail
cli=$1
folder=$2
gigabytes=${3:-30}
rounds=${4:-3}
other=${5:-}
work=$(mktemp -d "$folder/korvix-block-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The demo project with its capture read as 1024 value/repeat pairs of equal length: about
# 90 bytes per sample line with the one bus of all 34 signals.
"$cli" new "$work/big.kvx"
samples=$((gigabytes * 1000000000 / 90))
python3 - "$work/big.kvx" "$samples" <<'PY'
import struct, sys
path, samples = sys.argv[1], int(sys.argv[2])
data = bytearray(open(path, 'rb').read())
repeat = samples // 1024 - 1
for p in range(1024):
    struct.pack_into('<Q', data, 8 + 8 * (2 * p + 1), repeat)
data[16408] = 1  # compressed
open(path, 'wb').write(data)
PY

seconds() { local start=$EPOCHREALTIME; "$@" >/dev/null 2>&1; echo "$start $EPOCHREALTIME" | awk '{printf "%.2f", $2 - $1}'; }

ratios=()
text_ratios=()
other_ratios=()
for ((r = 1; r <= rounds; r++)); do
    export_s=$(seconds "$cli" export "$work/big.kvx" "$work/table.csv")
    bytes=$(stat -c %s "$work/table.csv")
    rm -f "$work/table.csv"; sync
    blocks=$(((bytes + 65535) / 65536))
    dd_s=$(seconds dd if=/dev/zero of="$work/dd.bin" bs=64K count=$blocks conv=fsync)
    rm -f "$work/dd.bin"; sync
    text_s=$(seconds sh -c 'yes "1234567,0x3FFFFFFFF,1,0,1,1,0,1,0,0,1,1,0,1,0,1,1,0,0,1,0,1,1,0,1,0,0,1,1,0,1,0,1,1,0,1" |
        dd of="$0" bs=64K iflag=fullblock count="$1" conv=fsync' "$work/dd.bin" "$blocks")
    rm -f "$work/dd.bin"; sync
    line="round $r: $bytes bytes, export ${export_s} s, dd ${dd_s} s, dd of text ${text_s} s"
    ratios+=("$(awk -v a="$export_s" -v b="$dd_s" 'BEGIN {printf "%.3f", a / b}')")
    text_ratios+=("$(awk -v a="$export_s" -v b="$text_s" 'BEGIN {printf "%.3f", a / b}')")
    line+=", ratios ${ratios[-1]} and ${text_ratios[-1]}"
    if [[ -n $other ]]; then
        # Synced as well, for builds whose export does not sync its file itself.
        other_s=$(seconds sh -c '"$0" export "$1" "$2" && sync "$2"' "$other" "$work/big.kvx" "$work/table.csv")
        rm -f "$work/table.csv"; sync
        other_ratios+=("$(awk -v a="$other_s" -v b="$dd_s" 'BEGIN {printf "%.3f", a / b}')")
        line+="; other export ${other_s} s, ratio ${other_ratios[-1]}"
    fi
    echo "$line"
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
echo "median ratio export / dd: $(median "${ratios[@]}"), export / dd of text: $(median "${text_ratios[@]}")"
if [[ -n $other ]]; then echo "median ratio other export / dd: $(median "${other_ratios[@]}")"; fi
