#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test: a normal build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, a ThreadSanitizer build of the threaded
# tests, and a bounded run of each fuzzer; the lint (formatting and clang-tidy) after the
# normal build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# Each stage's wall time, printed after it, so a slow stage shows where the time goes.
stage_name=""
stage_start=$SECONDS
stage() {
    [ -n "$stage_name" ] && echo "-- $stage_name took $((SECONDS - stage_start)) s"
    stage_name=$1
    stage_start=$SECONDS
    [ -n "$stage_name" ] && echo "== $stage_name"
    return 0
}

stage "normal build"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVIX_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

stage "lint"
scripts/lint.sh

stage "AddressSanitizer + UndefinedBehaviorSanitizer build"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVIX_WERROR=ON \
    -DKORVIX_SANITIZE=address,undefined -DKORVIX_BENCH=OFF
# intercept_tls_get_addr=0: the sanitizer runtime of g++ 12 takes a dynamic TLS block whose
# address lies 16 bytes past a page boundary for one with the header of glibc before 2.25,
# and reads the two words before it as the block's bounds. Since 2.25 there is no such
# header; when a block of a library that the PDF printing loads lands there by chance, the
# leak check's tracer scans a bogus range and dies (signal 11) after the test has passed.
# Leak checking stays on; only pointers held solely in dynamic TLS are not scanned as roots.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

stage "ThreadSanitizer build (threaded tests)"
scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVIX_WERROR=ON \
    -DKORVIX_SANITIZE=thread -DKORVIX_GUI=OFF -DKORVIX_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan --output-on-failure -j "$jobs"

if command -v clang++ >/dev/null; then
    stage "fuzzers (bounded)"
    CC=clang CXX=clang++ scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKORVIX_FUZZ=ON -DKORVIX_GUI=OFF -DKORVIX_BENCH=OFF -DKORVIX_TESTS=OFF
    for f in build-fuzz/fuzz/*/fuzz_*; do
        [ -x "$f" ] || continue
        name=$(basename "$f")
        corpus=$(mktemp -d)
        cp -r "fuzz/${name#fuzz_}/corpus/." "$corpus/" 2>/dev/null || true
        echo "-- $name"
        "$f" -max_total_time="${KORVIX_FUZZ_SECONDS:-30}" -timeout=5 -rss_limit_mb=2048 "$corpus" 2>&1 | tail -n 3
        rm -rf "$corpus"
    done
fi
stage ""
echo "All test builds passed in $SECONDS s."
