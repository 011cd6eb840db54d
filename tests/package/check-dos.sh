#!/usr/bin/env bash
# Checks the DOS zip: exactly its members, each an upper-case 8.3 name and deflated, as
# FreeDOS's package tools want; the LSM record with every field FreeDOS lists, the project's
# version and CHANGELOG.md's date for it, COPYRIGHT's maintainer and the MIT licence; the
# documents as DOS text (ASCII, CR LF, 80 columns); the licence, the change log as plain text
# and the README for DOS users as the tree holds them; the source tree in SOURCE\TIERSYNC\; the
# packed .COM the build's; and, unpacked as a DOS drive, the packed tool run from a batch file
# in DOSBox converting the sample byte for byte.
# Usage: check-dos.sh BUILD-DIR (build-dos, after the build). Exit 77 without dosbox.
set -euo pipefail
build=$(realpath "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
zip=$build/TIERSYNC.ZIP
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d /tmp/tiersync-package-dos-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*"; exit 1; }

echo "TIERSYNC.ZIP holds the LSM, the .COM, DOC\\TIERSYNC\\ and SOURCE\\TIERSYNC\\ and nothing else, all deflated"
[ -f "$zip" ] || fail "no $zip"
python3 - "$zip" <<'PY'
import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = sorted(i.filename for i in z.infolist())
want = ["APPINFO/TIERSYNC.LSM", "BIN/TIERSYNC.COM", "DOC/TIERSYNC/CHANGES.TXT",
        "DOC/TIERSYNC/LICENSE.TXT", "DOC/TIERSYNC/README.TXT", "SOURCE/TIERSYNC/SOURCES.ZIP"]
if names != want:
    sys.exit("members: %s" % names)
part = re.compile(r"^[A-Z0-9_$~!#%&{}@^'`()-]{1,8}(\.[A-Z0-9_$~!#%&{}@^'`()-]{1,3})?$")
for i in z.infolist():
    if not all(part.match(p) for p in i.filename.split("/")):
        sys.exit("not an 8.3 name: " + i.filename)
    if i.compress_type != zipfile.ZIP_DEFLATED:
        sys.exit("not deflated: " + i.filename)
PY
python3 -m zipfile -e "$zip" "$scratch/c"
doc=$scratch/c/DOC/TIERSYNC

echo "the LSM and the documents: DOS text, ASCII with CR LF ends and at most 80 columns"
lsm=$scratch/c/APPINFO/TIERSYNC.LSM
python3 "$src/tests/package/dos_text.py" "$lsm" "$doc/README.TXT" "$doc/LICENSE.TXT" "$doc/CHANGES.TXT"

echo "the LSM record: Begin3 to End, every field, version $version and its date, the maintainer of COPYRIGHT, MIT"
maintainer=$(sed -n 's/^Copyright (c) [0-9]* \(.*<[^>]*>\)$/\1/p' "$src/COPYRIGHT")
tr -d '\r' <"$lsm" | sed 's/^/    /'
if [ "$(tr -d '\r' <"$lsm" | head -1)" != Begin3 ] || [ "$(tr -d '\r' <"$lsm" | tail -1)" != End ]; then
  fail "not Begin3 ... End"
fi
field() { tr -d '\r' <"$lsm" | sed -n "s/^$1: *//p"; }
for name in Title Version Entered-date Description Summary Keywords Author Maintained-by \
            Primary-site Platforms Copying-policy; do
  [ "$(tr -d '\r' <"$lsm" | grep -c "^$name: *[^ ]")" = 1 ] || fail "not one $name line with a value"
done
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), not $version"
[ "$(field Maintained-by)" = "$maintainer" ] || fail "Maintained-by $(field Maintained-by)"
[ "$(field Copying-policy)" = MIT ] || fail "Copying-policy $(field Copying-policy), not MIT"
grep -q "^## \[$version\] - $(field Entered-date)$" "$src/CHANGELOG.md" ||
  fail "Entered-date is not the change log's date for $version"

echo "the licence, the change log as plain text and the README for DOS users, as the tree holds them"
cmp <(tr -d '\r' <"$doc/LICENSE.TXT") "$src/LICENSE"
grep -q '^MIT License$' "$src/LICENSE" || fail "LICENSE is not the MIT licence"
cmp <(tr -d '\r' <"$doc/CHANGES.TXT") <(python3 "$src/packaging/changelog_text.py" "$src/CHANGELOG.md" /dev/stdout)
bash "$src/tests/package/plain-text.sh" "$doc/CHANGES.TXT"
cmp <(tr -d '\r' <"$doc/README.TXT") <(sed "s/@VERSION@/$version/" "$src/packaging/dos/README.TXT")
grep -q "^TIERSYNC $version for DOS" "$doc/README.TXT" || fail "README.TXT does not name $version"

echo "SOURCE\\TIERSYNC\\SOURCES.ZIP: the source tree, file for file"
python3 -m zipfile -e "$scratch/c/SOURCE/TIERSYNC/SOURCES.ZIP" "$scratch/source"
for f in LICENSE CMakeLists.txt app/main.cpp packaging/dos/make-zip.py; do
  [ -f "$scratch/source/tiersync/$f" ] || fail "the source lacks $f"
done
if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  diff <(git -C "$src" ls-files | sort) <(cd "$scratch/source/tiersync" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the source is not the files git tracks"
fi
(cd "$scratch/source/tiersync" && find . -type f -print0) | while IFS= read -r -d '' f; do
  cmp -s "$scratch/source/tiersync/$f" "$src/$f" || fail "the packed source of ${f#./} differs from the tree's"
done

echo "BIN\\TIERSYNC.COM is the build's"
cmp "$scratch/c/BIN/TIERSYNC.COM" "$build/TIERSYNC.COM"

command -v dosbox >/dev/null || { echo "skipped: no dosbox for the run"; exit 77; }
echo "unpacked as C:, the packed tool run from a batch file converts the sample"
cp "$src/samples/PWRD" "$scratch/c/PWRD"
printf 'y' >"$scratch/c/Y.TXT"
printf '@echo off\r\nC:\\BIN\\TIERSYNC.COM C:\\PWRD <C:\\Y.TXT >C:\\OUT.TXT\r\n' >"$scratch/c/RUN.BAT"
"$src/tests/host/dos/dosbox-run.sh" -t 60 "$scratch/c"
cmp "$scratch/c/LEVELLIM.LST" "$src/samples/LEVELLIM.LST"
grep -q '^Done!' "$scratch/c/OUT.TXT"
echo "the DOS zip is sound"
