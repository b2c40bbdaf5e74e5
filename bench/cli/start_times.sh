#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# korvix-cli as whole processes beside an empty one: `--help`, `info` and `decode` of a
# 2048-sample capture against /bin/true, run in turn (alternating) 30 times each; the
# medians and their ratios. With a peer decoder suite installed (sigrok-cli) its whole
# process decoding the same capture (as VCD) runs in the same turns.
#
#   bench/cli/start_times.sh KORVIX_CLI [RUNS [MAKER]]
#
# MAKER (default KORVIX_CLI) is the korvix-cli that makes the capture and its VCD, for
# timing an older build that cannot.
set -euo pipefail
cli=$1
runs=${2:-30}
maker=${3:-$cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A capture with I2C traffic on A0/A1: the emulator's bench scenario.
"$maker" capture --emulate=bench,instant --mode force --output "$work/bench.kvx" 2>/dev/null
"$maker" export "$work/bench.kvx" "$work/bench.vcd"
# The peer reads single-bit variables only: the bus vector is left out.
grep -v '^b' "$work/bench.vcd" | grep -Ev '\$var wire ([2-9]|[1-9][0-9]+) ' > "$work/bits.vcd"

names=(true help info decode)
commands=("/bin/true"
          "$cli --help"
          "$cli info $work/bench.kvx"
          "$cli decode $work/bench.kvx --i2c A0,A1")
peer=$(command -v sigrok-cli || true)
if [[ -n $peer ]]; then
    names+=(peer)
    commands+=("$peer -I vcd -i $work/bits.vcd -P i2c:scl=A0:sda=A1")
fi

declare -A times
for ((r = 0; r < runs; r++)); do
    for i in "${!names[@]}"; do
        start=$EPOCHREALTIME
        ${commands[$i]} >/dev/null 2>&1
        end=$EPOCHREALTIME
        times[${names[$i]}]+="$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.6f", (b - a) * 1000}') "
    done
done
median() { printf '%s\n' $1 | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
declare -A med
for n in "${names[@]}"; do med[$n]=$(median "${times[$n]}"); done
printf '%-8s %10s %10s\n' "process" "median ms" "/ true"
for n in "${names[@]}"; do
    printf '%-8s %10.3f %10.2f\n' "$n" "${med[$n]}" "$(awk -v a="${med[$n]}" -v b="${med[true]}" 'BEGIN {print a / b}')"
done
if [[ -n $peer ]]; then
    echo "peer decode / korvix-cli decode: $(awk -v a="${med[peer]}" -v b="${med[decode]}" 'BEGIN {printf "%.1f", a / b}')"
else
    echo "no peer decoder suite (sigrok-cli) installed: figures against /bin/true only"
fi
