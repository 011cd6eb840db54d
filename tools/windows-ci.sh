#!/usr/bin/env bash
# The Windows build in CI: install the cross compiler, Wine and the GoogleTest sources if they
# are missing, make the private Wine prefix, then configure, build, run the unit suite, the
# Windows host tests, the end-to-end cases and the console test under Wine, and pack the zip.
# TIERSYNC_WINEPREFIX and JOBS may be set; see tools/wine-run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
step() { printf '\n=== windows: %s (%ds)\n' "$*" "$SECONDS"; }
jobs=${JOBS:-2}

step "install"
# The posix thread model of the cross compiler (GoogleTest needs std::mutex), its objdump and
# windres, Wine, GoogleTest's sources, tmux for the console, unshare for the full disk, and
# wrestool (icoutils) for the package check's look at the exe's resources.
tools/install-missing.sh cmake g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 \
  googletest tmux python3 util-linux icoutils

step "the Wine prefix"
tools/wine-run.sh

step "configure and build"
rm -rf build-windows
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

step "tests under Wine: unit suite, Windows host, end-to-end, console"
ctest --preset windows -j "$jobs"

step "the zip, which the build made"
bash tests/package/check-windows.sh build-windows

step "done"
