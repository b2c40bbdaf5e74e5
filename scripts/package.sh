#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build-package/korvix_VERSION_ARCH.deb (set up and built first),
# with Debian's compiler and linker flags (dpkg-buildflags, every hardening feature), and
# runs lintian on it when lintian is installed.
# Install it with: sudo apt install ./build-package/korvix_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build-package"
cd "$root"
# dpkg-buildflags maps the source folder to "." in the debugging data (file-prefix-map).
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVIX_TESTS=OFF -DKORVIX_BENCH=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_C_FLAGS="$CFLAGS $CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" \
      -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
      -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" >/dev/null
ninja -C "$build" -j"${JOBS:-$(nproc)}"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/*.deb
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$build"/*.deb
fi
