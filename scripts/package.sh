#!/usr/bin/env bash
# Builds the Debian package build-package/korvix_VERSION_ARCH.deb (set up and built first).
# Install it with: sudo apt install ./build-package/korvix_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build-package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVIX_TESTS=OFF -DKORVIX_BENCH=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
ninja -C "$build" -j"${JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB)
ls "$build"/*.deb
