#!/usr/bin/env bash
# Checks that the Debian package is reproducible: the same sources, configured and built again
# from nothing in another directory a while later, give the same package byte for byte. On a
# difference it names the members and the files that differ.
# Usage: reproducible-deb.sh BUILD_DIR   (after cpack; the second build is the tool alone)
set -euo pipefail
build=$(realpath "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/tiersync-repro-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*"; exit 1; }

debs=("$build"/tiersync_*_amd64.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "not exactly one package in $build"; fi
first=${debs[0]}
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")

echo "a second build of the package from nothing, in $scratch/build"
# A second later at least, so that a time stamp taken from the clock shows.
sleep 1
cmake -S "$src" -B "$scratch/build" -DCMAKE_BUILD_TYPE="$type" -DTIERSYNC_TESTS=OFF >/dev/null
cmake --build "$scratch/build" -j "$(nproc)" >/dev/null
(cd "$scratch/build" && cpack -G DEB >/dev/null)
second=$scratch/build/$(basename "$first")
[ -f "$second" ] || fail "the second build made no $(basename "$first")"

if cmp -s "$first" "$second"; then
  echo "the two packages are identical ($(stat -c %s "$first") bytes, sha256 $(sha256sum <"$first" | cut -c1-16)...)"
  exit 0
fi
echo "the two packages differ"
for deb in "$first" "$second"; do
  n=$([ "$deb" = "$first" ] && echo 1 || echo 2)
  mkdir "$scratch/$n"
  (cd "$scratch/$n" && ar x "$deb")
  dpkg-deb -c "$deb" >"$scratch/$n.list"
  dpkg-deb -x "$deb" "$scratch/$n/root"
done
diff -u "$scratch/1.list" "$scratch/2.list" || true
(cd "$scratch" && for m in 1/*; do cmp -s "$m" "2/${m#1/}" || echo "member ${m#1/} differs"; done)
diff -r "$scratch/1/root" "$scratch/2/root" || true
exit 1
