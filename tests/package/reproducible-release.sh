#!/usr/bin/env bash
# Checks that the release is reproducible: tools/release.sh run in two clean clones of HEAD, in
# two directories of different depth, under umask 022 and then under umask 002 and a later
# start, gives the same dist/ byte for byte; and lintian (tests/package/lint-deb.sh) finds
# nothing in the Debian package of either. On a difference it names the files, and for a zip
# or the package the members, that differ.
# Usage: reproducible-release.sh   (in a clone; the clones take HEAD, not uncommitted changes)
# RELEASE_KEEP=1 keeps the scratch directory with both clones and their dist/.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-release-XXXXXX")
if [ -n "${RELEASE_KEEP:-}" ]; then echo "scratch: $scratch"; else trap 'rm -rf "$scratch"' EXIT; fi
fail() { echo "$*"; exit 1; }
[ -z "$(git -C "$src" status --porcelain --untracked-files=no)" ] ||
  echo "note: the tree has uncommitted changes; the clones build HEAD without them"

one=$scratch/one
two=$scratch/second/clone/two
for dir in "$one" "$two"; do git clone -q "$src" "$dir"; done
echo "the release under umask 022 in $one"
(cd "$one" && umask 022 && tools/release.sh >"$scratch/one.log" 2>&1) || { cat "$scratch/one.log"; exit 1; }
# A later start, so that a date taken from the clock shows.
sleep 2
echo "the release under umask 002 in $two"
(cd "$two" && umask 002 && tools/release.sh >"$scratch/two.log" 2>&1) || { cat "$scratch/two.log"; exit 1; }

for dir in "$one" "$two"; do bash "$src/tests/package/lint-deb.sh" "$dir/dist" >"$scratch/lint.log" 2>&1 ||
  { cat "$scratch/lint.log"; fail "lintian: the package built in $dir"; }; done
echo "lintian finds nothing in either package"

diff <(cd "$one/dist" && ls) <(cd "$two/dist" && ls) || fail "the two releases hold other files"
same=1
for file in "$one"/dist/*; do
  name=$(basename "$file")
  if cmp -s "$file" "$two/dist/$name"; then
    printf '    %-28s %8d bytes, identical\n' "$name" "$(stat -c %s "$file")"
    continue
  fi
  same=0
  echo "    $name differs"
  case $name in
    *.zip | *.ZIP)
      members() { python3 -c 'import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(i.filename, i.date_time, oct(i.external_attr >> 16), i.CRC)' "$1"; }
      diff <(members "$file") <(members "$two/dist/$name") || true ;;
    *.deb) diff <(dpkg-deb -c "$file") <(dpkg-deb -c "$two/dist/$name") || true ;;
  esac
done
[ "$same" = 1 ] || fail "the two releases differ"
echo "the two releases are identical"
