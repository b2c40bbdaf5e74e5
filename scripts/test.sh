#!/usr/bin/env bash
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

echo "== normal build"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVIX_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== lint"
scripts/lint.sh

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVIX_WERROR=ON \
    -DKORVIX_SANITIZE=address,undefined -DKORVIX_BENCH=OFF
# The sanitizer runtime takes over dlopen, which then searches the runtime's paths rather
# than korvix-cli's own: the device library is named by LD_LIBRARY_PATH here, so the check
# that capture reports a missing library runs in the normal build only.
LD_LIBRARY_PATH="$root/build-asan/dll/Analyzer${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^CliDeviceLibrary$'

echo "== ThreadSanitizer build (threaded tests)"
scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVIX_WERROR=ON \
    -DKORVIX_SANITIZE=thread -DKORVIX_GUI=OFF -DKORVIX_BENCH=OFF
LD_LIBRARY_PATH="$root/build-tsan/dll/Analyzer${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" -E '^CliDeviceLibrary$'

if command -v clang++ >/dev/null; then
    echo "== fuzzers (bounded)"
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
echo "All test builds passed."
