#!/usr/bin/env bash
# Checks the DOS zip: exactly its four members, each an upper-case 8.3 name and deflated, as
# FreeDOS's package tools want; the LSM record with every field, the project's version and
# COPYRIGHT's maintainer; the documents as ASCII text with CR LF ends; the packed .COM the
# build's; and, unpacked as a DOS drive, the packed tool run from a batch file in DOSBox
# converting the sample byte for byte.
# Usage: check-dos.sh BUILD-DIR (build-dos, after the build). Exit 77 without dosbox.
set -euo pipefail
build=$(realpath "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
zip=$build/TIERSYNC.ZIP
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d /tmp/tiersync-package-dos-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

echo "TIERSYNC.ZIP holds APPINFO\\TIERSYNC.LSM, BIN\\TIERSYNC.COM and DOC\\TIERSYNC\\ and nothing else, all deflated"
[ -f "$zip" ] || { echo "no $zip"; exit 1; }
python3 - "$zip" <<'PY'
import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = sorted(i.filename for i in z.infolist())
want = ["APPINFO/TIERSYNC.LSM", "BIN/TIERSYNC.COM", "DOC/TIERSYNC/COPYRGHT.TXT", "DOC/TIERSYNC/README.TXT"]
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

echo "the LSM record: Begin3 to End, every field, version $version, the maintainer of COPYRIGHT"
lsm=$scratch/c/APPINFO/TIERSYNC.LSM
maintainer=$(sed -n 's/^Copyright (c) [0-9]* \(.*<[^>]*>\)$/\1/p' "$src/COPYRIGHT")
tr -d '\r' <"$lsm" | sed 's/^/    /'
[ "$(tr -d '\r' <"$lsm" | head -1)" = Begin3 ] && [ "$(tr -d '\r' <"$lsm" | tail -1)" = End ] ||
  { echo "not Begin3 ... End"; exit 1; }
field() { tr -d '\r' <"$lsm" | sed -n "s/^$1: *//p"; }
for name in Title Version Entered-date Description Keywords Author Maintained-by Platforms Copying-policy; do
  [ -n "$(field "$name")" ] || { echo "no $name"; exit 1; }
done
[ "$(field Version)" = "$version" ] || { echo "Version $(field Version), not $version"; exit 1; }
[ "$(field Maintained-by)" = "$maintainer" ] || { echo "Maintained-by $(field Maintained-by)"; exit 1; }
grep -q "^## \[$version\] - $(field Entered-date)$" "$src/CHANGELOG.md" ||
  { echo "Entered-date is not the change log's date for $version"; exit 1; }

echo "the documents and the LSM: ASCII text, every line ended by CR LF"
for f in "$lsm" "$scratch/c/DOC/TIERSYNC/README.TXT" "$scratch/c/DOC/TIERSYNC/COPYRGHT.TXT"; do
  if LC_ALL=C grep -q '[^ -~]' <(tr -d '\r\n' <"$f") || [ "$(tr -cd '\n' <"$f" | wc -c)" != "$(tr -cd '\r' <"$f" | wc -c)" ] ||
    LC_ALL=C grep -q $'[^\r]$' "$f"; then
    echo "${f#"$scratch"/c/}: not ASCII with CR LF ends"
    exit 1
  fi
done
cmp <(tr -d '\r' <"$scratch/c/DOC/TIERSYNC/COPYRGHT.TXT") "$src/COPYRIGHT"
cmp <(tr -d '\r' <"$scratch/c/DOC/TIERSYNC/README.TXT") <(sed 's/\xc2\xb1/+\/-/g' "$src/README.md")

echo "BIN\\TIERSYNC.COM is the build's"
cmp "$scratch/c/BIN/TIERSYNC.COM" "$build/TIERSYNC.COM"

command -v dosbox >/dev/null || { echo "skipped: no dosbox for the run"; exit 77; }
echo "unpacked as C:, the packed tool run from a batch file converts the sample"
cp "$src/samples/PWRD" "$scratch/c/PWRD"
printf 'y' >"$scratch/c/Y.TXT"
printf '@echo off\r\nC:\\BIN\\TIERSYNC.COM C:\\PWRD <C:\\Y.TXT >C:\\OUT.TXT\r\n' >"$scratch/c/RUN.BAT"
"$src/tests/host/dos/dosbox-run.sh" -t 60 "$scratch/c"
printf '10            5\r\n20            10\r\n30            20\r\n50            30\r\n100            50\r\n110            99\r\n' >"$scratch/want"
cmp "$scratch/c/LEVELLIM.LST" "$scratch/want"
grep -q '^Done!' "$scratch/c/OUT.TXT"
echo "the DOS zip is sound"
