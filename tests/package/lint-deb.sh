#!/usr/bin/env bash
# Checks the Debian package as Debian's own tools see it: lintian reports no error and no
# warning, the maintainer is the holder COPYRIGHT names, and changelog.gz is a Debian change log
# for this version whose text is CHANGELOG.md's entry for it.
# Usage: lint-deb.sh BUILD_DIR   (after cpack; needs lintian, dpkg-deb and dpkg-parsechangelog)
set -euo pipefail
build=$(realpath "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/tiersync-lint-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*"; exit 1; }

debs=("$build"/tiersync_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not exactly one package in $build: ${debs[*]}"
deb=${debs[0]}

echo "lintian $deb"
# Informational tags are shown; any E: or W: line fails, and so does lintian failing to run.
rc=0
out=$(lintian --display-info --fail-on none "$deb" 2>&1) || rc=$?
echo "$out" | sed 's/^/    /'
[ "$rc" -eq 0 ] || fail "lintian could not check the package (status $rc)"
if grep -qE '^[EW]: ' <<<"$out"; then fail "lintian reports errors or warnings"; fi

echo "the maintainer is the holder COPYRIGHT names"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
holder=$(sed -n 's/^Copyright (c) [0-9]* //p' "$src/COPYRIGHT")
[ -n "$holder" ] || fail "COPYRIGHT names no holder"
[ "$maintainer" = "$holder" ] || fail "Maintainer '$maintainer', COPYRIGHT '$holder'"

echo "changelog.gz is the Debian change log of this version, made from CHANGELOG.md"
dpkg-deb -x "$deb" "$scratch/root"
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
