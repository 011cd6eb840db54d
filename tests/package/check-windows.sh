#!/usr/bin/env bash
# Checks the Windows zip: its name and exactly its three files, an exe that needs no DLL
# beyond Windows' own, and the packed exe converting the sample byte for byte under Wine.
# Usage: check-windows.sh BUILD_DIR   (after cpack; TIERSYNC_WINEPREFIX as for tools/wine-run.sh)
set -euo pipefail
build=$(realpath "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
zip="$build/tiersync-1.0.0-win64.zip"
scratch=$(mktemp -d /tmp/tiersync-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
want="$scratch/want"
printf '10            5\r\n20            10\r\n30            20\r\n50            30\r\n100            50\r\n110            99\r\n' >"$want"

echo "the zip holds tiersync.exe, README.md and COPYRIGHT, and nothing else"
[ -f "$zip" ] || { echo "no $zip"; exit 1; }
listed=$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
[ "$listed" = "COPYRIGHT README.md tiersync.exe" ] || { echo "the zip holds: $listed"; exit 1; }
python3 -m zipfile -e "$zip" "$scratch/unpacked"
cmp "$scratch/unpacked/README.md" "$src/README.md"
cmp "$scratch/unpacked/COPYRIGHT" "$src/COPYRIGHT"

echo "the exe imports only Windows' own DLLs"
dlls=$(x86_64-w64-mingw32-objdump -p "$scratch/unpacked/tiersync.exe" | sed -n 's/^\s*DLL Name: //p' | sort -f)
echo "$dlls" | sed 's/^/    /'
# KERNEL32 and the system's C runtime; a MinGW runtime DLL would mean a dynamic link.
if echo "$dlls" | grep -viqE '^(kernel32|msvcrt|user32|advapi32|ntdll)\.dll$'; then
  echo "the exe needs a DLL that Windows lacks"
  exit 1
fi

echo "the packed exe converts the sample under Wine"
mkdir "$scratch/run"
(cd "$scratch/run" && printf y | "$src/tools/wine-run.sh" "$scratch/unpacked/tiersync.exe" "Z:$src/samples/pwrd" >out)
cmp "$scratch/run/LEVELLIM.LST" "$want" || { echo "the packed exe wrote other bytes"; od -c "$scratch/run/LEVELLIM.LST"; exit 1; }
echo "package checks passed"
