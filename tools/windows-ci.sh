#!/usr/bin/env bash
# The Windows build in CI: install the cross compiler, Wine and the GoogleTest sources if they
# are missing, make the private Wine prefix, then configure, build and run the Windows tests.
# TIERSYNC_WINEPREFIX and JOBS may be set; see tools/wine-run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
step() { printf '\n=== windows: %s (%ds)\n' "$*" "$SECONDS"; }
jobs=${JOBS:-2}

step "install"
export DEBIAN_FRONTEND=noninteractive
need=(cmake g++-mingw-w64-x86-64 wine wine64 googletest)
missing=()
for p in "${need[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  apt-get install -y "${missing[@]}"
fi

step "the Wine prefix"
tools/wine-run.sh

step "configure and build"
rm -rf build-windows
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

step "tests under Wine"
ctest --preset windows -j "$jobs"

step "done"
