#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts Korvix (demo mode when no instrument is attached).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -x "$root/build/app/korvix" ]; then
    exec "$root/build/app/korvix" "$@"
fi
echo "Built without the GUI (Qt 6 not found): korvix-cli is in build/tools." >&2
exit 1
