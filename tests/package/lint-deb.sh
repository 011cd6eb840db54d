#!/usr/bin/env bash
# Checks the Debian package as Debian's own tools see it: lintian, pedantic and with its
# informational tags, reports no tag at all (hardening, stripped sections, the copyright file's
# form, compressed documents); the maintainer is the holder COPYRIGHT names; the copyright file
# is Debian's machine-readable form with the MIT (Expat) terms of LICENSE; and changelog.gz is a
# Debian change log for this version whose text is CHANGELOG.md's entry for it.
# Usage: lint-deb.sh BUILD_DIR   (after cpack; needs lintian, dpkg-deb and dpkg-parsechangelog)
set -euo pipefail
build=$(realpath "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/tiersync-lint-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*"; exit 1; }

debs=("$build"/tiersync_*_amd64.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "not exactly one package in $build: ${debs[*]}"; fi
deb=${debs[0]}

echo "lintian --pedantic -I $deb"
# Every tag fails, of any level (error, warning, info, pedantic, experimental), and so does
# lintian failing to run.
rc=0
out=$(lintian --pedantic --display-info --display-experimental --fail-on none "$deb" 2>&1) || rc=$?
while IFS= read -r line; do echo "    $line"; done <<<"$out"
[ "$rc" -eq 0 ] || fail "lintian could not check the package (status $rc)"
if grep -qE '^[EWIPX]: ' <<<"$out"; then fail "lintian reports tags"; fi

echo "the maintainer is the holder COPYRIGHT names"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
holder=$(sed -n 's/^Copyright (c) [0-9]* //p' "$src/COPYRIGHT")
[ -n "$holder" ] || fail "COPYRIGHT names no holder"
[ "$maintainer" = "$holder" ] || fail "Maintainer '$maintainer', COPYRIGHT '$holder'"

echo "the copyright file: Debian's machine-readable form, the holder of COPYRIGHT, the terms of LICENSE"
dpkg-deb -x "$deb" "$scratch/root"
copyright=$scratch/root/usr/share/doc/tiersync/copyright
[ -f "$copyright" ] || fail "no usr/share/doc/tiersync/copyright"
head -1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable form"
grep -qxF "Upstream-Contact: $holder" "$copyright" || fail "the copyright file names another contact"
grep -qxF "Copyright: $(sed -n 's/^Copyright (c) \([0-9]*\) \([^<]*[^< ]\) <.*/\1 \2/p' "$src/COPYRIGHT")" "$copyright" ||
  fail "the copyright file names another holder"
[ "$(grep -c '^License: Expat$' "$copyright")" = 2 ] || fail "the copyright file does not give the Expat licence"
# The standalone License paragraph's text, indents and the "." of its empty lines undone.
awk 'seen && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next } /^License: Expat$/ { n++; if (n == 2) seen = 1 }' \
  "$copyright" >"$scratch/terms"
sed -n '/^Permission is hereby granted/,$p' "$src/LICENSE" | diff -u - "$scratch/terms" ||
  fail "the copyright file's terms are not LICENSE's"

echo "changelog.gz is the Debian change log of this version, made from CHANGELOG.md"
log="$scratch/root/usr/share/doc/tiersync/changelog.gz"
[ -f "$log" ] || fail "no usr/share/doc/tiersync/changelog.gz"
gzip -dc "$log" >"$scratch/changelog"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] ||
  fail "the newest change log entry is not version $version"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Maintainer)" = "$maintainer" ] ||
  fail "the change log entry is not signed by the maintainer"
# Both texts reduced to their words line by line: indents off, "### Kind" and "* Kind:" alike.
dpkg-parsechangelog -l "$scratch/changelog" -S Changes | sed '1,2d; s/^ *//; s/^\* //; /^\.$/d' \
  >"$scratch/packaged"
awk -v head="## [$version] - " '
  /^## / { on = index($0, head) == 1; next }
  on && NF { sub(/^ */, ""); if (sub(/^### /, "")) $0 = $0 ":"; print }
' "$src/CHANGELOG.md" >"$scratch/wanted"
[ -s "$scratch/wanted" ] || fail "CHANGELOG.md has no entry for $version"
diff -u "$scratch/wanted" "$scratch/packaged" || fail "changelog.gz is not CHANGELOG.md's entry"
echo "Debian package lint passed"
