#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the formatting of every tracked C/C++ source with the repository's .clang-format and
# runs clang-tidy with the repository's .clang-tidy over the program's own sources (app/,
# dll/, emulator/, tools/, py/): lint.sh [FILE...] checks only the files named.
# clang-tidy reads the compile commands of build-lint/, configured (not built) here each time.
# Environment: KORVIX_LINT_JOBS (parallel clang-tidy runs, default: all cores),
# CLANG_FORMAT, CLANG_TIDY (the programs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

clang_format=${CLANG_FORMAT:-clang-format}
clang_tidy=${CLANG_TIDY:-clang-tidy}
jobs=${KORVIX_LINT_JOBS:-$(nproc)}
build=build-lint
source_pattern='\.(c|cc|cpp|h|hpp)$'
# Sources that break the layer rules on purpose: the layer check's planted fixture.
format_exclude='^tests/layers/fixture/'
tidy_include='^(app|dll|emulator|tools|py)/'

for tool in "$clang_format" "$clang_tidy"; do
    command -v "$tool" >/dev/null || { echo "lint: $tool not found (scripts/setup.sh installs it)" >&2; exit 1; }
    # Other major versions format and check differently from the settings' version.
    "$tool" --version | grep -q 'version 14\.' ||
        echo "lint: warning: $tool is not version 14; its results may differ from CI's" >&2
done

if [ $# -gt 0 ]; then
    files=()
    for f in "$@"; do files+=("$(realpath --relative-to="$root" "$f")"); done
else
    mapfile -t files < <(git ls-files)
fi
mapfile -t format_files < <(printf '%s\n' "${files[@]}" | grep -E "$source_pattern" | grep -Ev "$format_exclude" || true)

status=0

echo "== lint: clang-format (${#format_files[@]} files)"
unformatted=()
[ ${#format_files[@]} -gt 0 ] && mapfile -t unformatted < <(printf '%s\0' "${format_files[@]}" | xargs -0 -r -n 8 -P "$jobs" sh -c '
    for f; do "$0" --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' "$clang_format" | sort)
if [ ${#unformatted[@]} -gt 0 ]; then
    for f in "${unformatted[@]}"; do
        echo "-- $f is not formatted; the change clang-format wants (first lines):"
        "$clang_format" "$f" | diff -u "$f" - | sed -n '3,20p' || true
    done
    echo "lint: ${#unformatted[@]} file(s) not formatted. Fix with:"
    echo "    $clang_format -i ${unformatted[*]}"
    status=1
fi

# Every source says its licence in its first lines (the project is GPL-3.0-or-later).
unlicensed=()
for f in "${format_files[@]}"; do
    head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || unlicensed+=("$f")
done
if [ ${#unlicensed[@]} -gt 0 ]; then
    printf -- '-- %s has no "// SPDX-License-Identifier: GPL-3.0-or-later" line at its top\n' "${unlicensed[@]}"
    status=1
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVIX_TESTS=OFF -DKORVIX_BENCH=OFF \
    >/dev/null
# The translation units of the database under the program's folders (headers are checked
# through them, as .clang-tidy's HeaderFilterRegex says); with FILE arguments, those of them.
mapfile -t units < <(python3 - "$root" "$build/compile_commands.json" "$tidy_include" "${files[@]}" <<'EOF'
import json, os, re, sys
root, database, include, wanted = sys.argv[1], sys.argv[2], re.compile(sys.argv[3]), set(sys.argv[4:])
seen = set()
for entry in json.load(open(database)):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if include.search(path) and path not in seen and (not wanted or path in wanted):
        seen.add(path)
        print(path)
EOF
)

echo "== lint: clang-tidy (${#units[@]} files, $jobs at a time)"
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
# -Wno-unknown-warning-option: the database holds g++-only flags (-Wno-restrict) that clang
# does not know. Each file's findings are written whole, so parallel runs do not mix lines.
[ ${#units[@]} -gt 0 ] && printf '%s\0' "${units[@]}" | xargs -0 -r -n 1 -P "$jobs" sh -c '
    out=$("$0" -p "$1" --quiet --warnings-as-errors="*" --extra-arg=-Wno-unknown-warning-option "$3" 2>&1) && exit 0
    { echo "-- $3 (clang-tidy exit status $?)"; printf "%s\n" "$out"; } | grep -Ev "^[0-9]+ (warning|error)s? (and [0-9]+ (warning|error)s? )?generated\.$" \
        > "$2/$(printf "%s" "$3" | tr / _).log"
    exit 0' "$clang_tidy" "$build" "$log"
findings=$(cat "$log"/*.log 2>/dev/null || true)
if [ -n "$findings" ]; then
    printf '%s\n' "$findings"
    echo "lint: clang-tidy findings (each once):"
    printf '%s\n' "$findings" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | sed "s|^$root/||" | sort -u |
        sed 's/^/    /'
    echo "lint: fix the code as each message says (in a header, fix it once for every file"
    echo "      that includes it); a check that is pure noise for this code may be disabled in"
    echo "      .clang-tidy with a one-line reason. Check one file again with:"
    echo "    scripts/lint.sh FILE"
    status=1
fi

[ $status -eq 0 ] && echo "lint: clean"
exit $status
