#!/usr/bin/env bash
# Makes the release into dist/, run from the top of a clean clone: the Debian package, the
# Windows zip, the FreeDOS package TIERSYNC.ZIP, the source archive, the browser page when the
# tree has a "web" configure preset, and SHA256SUMS. Only the tools are built, not the tests,
# each from nothing in build-release/. The same commit gives the same files byte for byte,
# whatever the directory, the time and the umask: every date in them is the release's date in
# CHANGELOG.md, or the commit's in the source archive (tests/package/reproducible-release.sh).
# Needs what the builds need: cmake, g++, dpkg-dev, MinGW-w64 (g++-mingw-w64-x86-64-posix),
# g++-multilib, python3 and git.
# Usage: tools/release.sh   (JOBS=N compiles N at a time; 4 unless set)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-4}
step() { printf '=== release: %s (%ds)\n' "$*" "$SECONDS"; }
fail() { echo "release.sh: $*" >&2; exit 1; }

[ -d .git ] || [ -f .git ] || fail "not the top of a clone"
[ -z "$(git status --porcelain)" ] || fail "the tree is not clean; git status lists what to commit or remove"
version=$(sed -n 's/^project(tiersync VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"
# The packages' dates are the release's; a time from the caller's environment is not.
unset SOURCE_DATE_EPOCH
rm -rf dist build-release
mkdir dist

# build PRESET TARGET: configures the preset's build, without the tests, in build-release/PRESET,
# and builds TARGET.
build() {
  cmake --preset "$1" -B "build-release/$1" -DTIERSYNC_TESTS=OFF >/dev/null
  cmake --build "build-release/$1" --target "$2" -j "$jobs" >/dev/null
}

step "the Debian package"
build ci tiersync
# CPack gives the package's own members (debian-binary, control.tar.gz, data.tar.gz) the modes
# of the files it wrote them to, which the umask sets; what they hold has fixed modes.
(cd build-release/ci && umask 022 && cpack -G DEB >/dev/null)
cp build-release/ci/tiersync_"$version"_*.deb dist/

step "the Windows zip"
build windows tiersync_windows_zip
cp "build-release/windows/tiersync-$version-win64.zip" dist/

step "the FreeDOS package"
build dos tiersync_dos_zip
cp build-release/dos/TIERSYNC.ZIP dist/

step "the source archive"
# Modes 0644 and 0755, and the commit's time, whatever the checkout's umask and clock.
git -c tar.umask=022 archive --format=tar.gz --prefix="tiersync-$version/" \
  -o "dist/tiersync-$version.tar.gz" HEAD

if cmake --list-presets=configure | grep -qE '^ *"web"( |$)'; then
  step "the browser page"
  build web all
  cp build-release/web/tiersync.html dist/
else
  step "the browser page: skipped, CMakePresets.json has no \"web\" configure preset"
fi

step "SHA256SUMS"
(cd dist && LC_ALL=C sha256sum -- * >SHA256SUMS)
sed 's/^/    /' dist/SHA256SUMS
step "done: dist/"
