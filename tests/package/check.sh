#!/usr/bin/env bash
# Checks the install rules and the Debian package: the files land where they should, with
# --prefix and DESTDIR, the licence with them, and the uninstall target takes them and the
# directories it made away; the installed README links only to what is installed, and the
# package's is compressed as Debian compresses a document over 4 KB; and the packaged tool
# converts the sample byte for byte.
# Usage: check.sh BUILD_DIR   (the Debian part needs root and dpkg; it removes the package after;
# without them the rest is checked and the exit is 77, skipped)
set -euo pipefail
build=$(realpath "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/tiersync-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
# What the sample converts to, with batch limits.
want="$src/samples/LEVELLIM.LST"

echo "install with --prefix and DESTDIR"
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /opt/ts >/dev/null
for f in bin/tiersync share/man/man1/tiersync.1 share/doc/tiersync/README.md \
         share/doc/tiersync/copyright share/doc/tiersync/changelog; do
  [ -f "$scratch/stage/opt/ts/$f" ] || { echo "missing: $f"; exit 1; }
done
cmp "$scratch/stage/opt/ts/share/doc/tiersync/README.md" "$build/packaging/README.md"
grep -qx 'License: Expat' "$scratch/stage/opt/ts/share/doc/tiersync/copyright" ||
  { echo "the installed copyright file gives no MIT (Expat) licence"; exit 1; }
echo "the installed README links only to its own sections and to the web"
if grep -oE '\]\([^)]*\)' "$scratch/stage/opt/ts/share/doc/tiersync/README.md" | grep -vE '^\]\((#|https?://)'; then
  echo "the installed README links to files that are not installed"
  exit 1
fi
DESTDIR="$scratch/stage" cmake --build "$build" --target uninstall >/dev/null

# The uninstall target removes the files and the directories that the install made, and
# keeps every directory that was there before: the prefix and what was made in it beforehand.
while read -r prefix before; do
  echo "install into $prefix holding ${before:-nothing}, then uninstall"
  rm -rf "$scratch/stage"
  mkdir -p "$scratch/stage"
  for dir in $before; do mkdir -p "$scratch/stage/$prefix/$dir" && touch "$scratch/stage/$prefix/$dir/other"; done
  (cd "$scratch/stage" && find . | sort) >"$scratch/before"
  DESTDIR="$scratch/stage" cmake --install "$build" --prefix "$prefix" >/dev/null
  [ -f "$scratch/stage/$prefix/bin/tiersync" ] || { echo "not installed"; exit 1; }
  DESTDIR="$scratch/stage" cmake --build "$build" --target uninstall >/dev/null
  (cd "$scratch/stage" && find . | sort) | diff -u "$scratch/before" - ||
    { echo "the uninstall left the lines marked + behind, or took those marked -"; exit 1; }
done <<'EOF'
/opt/ts
/usr/local bin share/man/man1
/usr/local/ts .
EOF

deb=$(find "$build" -maxdepth 1 -name 'tiersync_*_amd64.deb' | head -1)
if [ "$(id -u)" -ne 0 ] || [ -z "$deb" ] || ! command -v dpkg >/dev/null; then
  echo "skipped: the Debian package is not checked: needs root, dpkg and a built package"
  exit 77
fi
echo "install $deb"
dpkg -i "$deb" >/dev/null
trap 'dpkg -r tiersync >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
[ "$(command -v tiersync)" = /usr/bin/tiersync ] || { echo "tiersync is not on the PATH"; exit 1; }
[ -f /usr/share/man/man1/tiersync.1.gz ] || { echo "no compressed man page"; exit 1; }
man -w tiersync >/dev/null
readme=/usr/share/doc/tiersync/README.md
if [ "$(stat -c %s "$build/packaging/README.md")" -gt 4096 ]; then
  if [ -e "$readme" ] || ! gzip -dc "$readme.gz" | cmp - "$build/packaging/README.md"; then
    echo "the README over 4 KB is not installed as README.md.gz"
    exit 1
  fi
else
  cmp "$readme" "$build/packaging/README.md"
fi
grep -qx 'License: Expat' /usr/share/doc/tiersync/copyright ||
  { echo "the package's copyright file gives no MIT (Expat) licence"; exit 1; }
mkdir "$scratch/run"
(cd "$scratch/run" && printf y | tiersync "$src/samples/pwrd" >out)
cmp "$scratch/run/LEVELLIM.LST" "$want" || { echo "installed tool wrote other bytes"; od -c "$scratch/run/LEVELLIM.LST"; exit 1; }
dpkg -r tiersync >/dev/null
[ ! -e /usr/bin/tiersync ] || { echo "dpkg -r left /usr/bin/tiersync"; exit 1; }
echo "package checks passed"
