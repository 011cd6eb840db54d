#!/usr/bin/env bash
# Checks the Windows zip: its name and exactly its four files, the documents as Windows text
# (ASCII, CR LF, 80 columns) with the MIT licence, the tree's README and the change log as
# plain text, an exe that needs no DLL beyond Windows' own and carries its version information
# and manifest, and the packed exe converting the sample byte for byte under Wine.
# Usage: check-windows.sh BUILD_DIR   (after the build; needs wrestool from icoutils and python3;
# TIERSYNC_WINEPREFIX as for tools/wine-run.sh)
set -euo pipefail
build=$(realpath "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt"; exit 1; }
zip="$build/tiersync-$version-win64.zip"
scratch=$(mktemp -d /tmp/tiersync-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
# What the sample converts to, with batch limits.
want="$src/samples/LEVELLIM.LST"

echo "the zip holds tiersync.exe, README.TXT, LICENSE.TXT and CHANGELOG.TXT, and nothing else"
[ -f "$zip" ] || { echo "no $zip"; exit 1; }
listed=$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
[ "$listed" = "CHANGELOG.TXT LICENSE.TXT README.TXT tiersync.exe" ] || { echo "the zip holds: $listed"; exit 1; }
python3 -m zipfile -e "$zip" "$scratch/unpacked"

echo "the documents: Windows text, ASCII with CR LF ends and at most 80 columns, as the tree holds them"
python3 "$src/tests/package/dos_text.py" "$scratch/unpacked/README.TXT" "$scratch/unpacked/LICENSE.TXT" \
  "$scratch/unpacked/CHANGELOG.TXT"
cmp <(tr -d '\r' <"$scratch/unpacked/README.TXT") \
    <(sed "s/@PROJECT_VERSION@/$version/" "$src/packaging/windows/README.TXT")
grep -q "^tiersync $version for Windows" "$scratch/unpacked/README.TXT" ||
  { echo "README.TXT does not name $version"; exit 1; }
cmp <(tr -d '\r' <"$scratch/unpacked/LICENSE.TXT") "$src/LICENSE"
grep -q '^MIT License$' "$src/LICENSE" || { echo "LICENSE is not the MIT licence"; exit 1; }
cmp <(tr -d '\r' <"$scratch/unpacked/CHANGELOG.TXT") <(python3 "$src/packaging/changelog_text.py" "$src/CHANGELOG.md" /dev/stdout)
bash "$src/tests/package/plain-text.sh" "$scratch/unpacked/CHANGELOG.TXT"

echo "the exe imports only Windows' own DLLs"
dlls=$(x86_64-w64-mingw32-objdump -p "$scratch/unpacked/tiersync.exe" | sed -n 's/^\s*DLL Name: //p' | sort -f)
while IFS= read -r dll; do echo "    $dll"; done <<<"$dlls"
# KERNEL32 and the system's C runtime; a MinGW runtime DLL would mean a dynamic link.
if echo "$dlls" | grep -viqE '^(kernel32|msvcrt|user32|advapi32|ntdll)\.dll$'; then
  echo "the exe needs a DLL that Windows lacks"
  exit 1
fi

echo "the exe carries one version resource and one application manifest, and nothing else"
exe="$scratch/unpacked/tiersync.exe"
resources=$(wrestool -l "$exe" | sed 's/ --language=.*//' | sort | tr '\n' ' ')
[ "$resources" = "--type=16 --name=1 --type=24 --name=1 " ] ||
  { echo "resources: $resources"; exit 1; }

echo "the version resource: the project's version, the copyright notice, the exe's name"
wrestool -x --raw --type=16 --name=1 "$exe" >"$scratch/version.res"
python3 "$src/tests/package/win_resources.py" version "$scratch/version.res" >"$scratch/version"
sed 's/^/    /' "$scratch/version"
copyright=$(sed -n 's/^\(Copyright (c) [0-9]* [^<]*[^< ]\) <.*/\1/p' "$src/COPYRIGHT")
# The string table is U.S. English in Unicode, and the translation entry must name that table,
# or Explorer shows none of the strings.
for entry in "Key=VS_VERSION_INFO" "Signature=0xfeef04bd" "FixedFileVersion=$version.0" \
            "FixedProductVersion=$version.0" "FileOS=0x40004" "FileType=1" \
            "Translation=040904B0" "040904B0/FileVersion=$version" \
            "040904B0/ProductVersion=$version" "040904B0/ProductName=tiersync" \
            "040904B0/OriginalFilename=tiersync.exe" "040904B0/LegalCopyright=$copyright"; do
  grep -qxF -- "$entry" "$scratch/version" || { echo "the version resource lacks $entry"; exit 1; }
done
grep -qE '^040904B0/FileDescription=tiersync.+' "$scratch/version" ||
  { echo "the version resource has no FileDescription"; exit 1; }

echo "the manifest: the caller's rights, written for Windows 7, 8, 8.1 and 10/11"
wrestool -x --raw --type=24 --name=1 "$exe" >"$scratch/manifest.xml"
python3 "$src/tests/package/win_resources.py" manifest "$scratch/manifest.xml" >"$scratch/manifest"
sed 's/^/    /' "$scratch/manifest"
cat >"$scratch/manifest.want" <<EOF
Root={urn:schemas-microsoft-com:asm.v1}assembly
Version=$version.0
ExecutionLevel=asInvoker uiAccess=false
SupportedOS={35138b9a-5d96-4fbd-8e2d-a2440225f93a}
SupportedOS={4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}
SupportedOS={1f676c76-80e1-4239-95bb-83d0f6d0da78}
SupportedOS={8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
EOF
diff -u "$scratch/manifest.want" "$scratch/manifest" || { echo "the manifest differs"; exit 1; }

echo "the packed exe converts the sample under Wine"
mkdir "$scratch/run"
(cd "$scratch/run" && printf y | "$src/tools/wine-run.sh" "$scratch/unpacked/tiersync.exe" "Z:$src/samples/pwrd" >out)
cmp "$scratch/run/LEVELLIM.LST" "$want" || { echo "the packed exe wrote other bytes"; od -c "$scratch/run/LEVELLIM.LST"; exit 1; }
echo "package checks passed"
