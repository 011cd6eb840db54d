#!/usr/bin/env bash
# The page is the same bytes whoever builds it, wherever: the tree as committed is built from
# two copies in folders of different names and depths, and both pages must equal the one
# given. Usage: reproducible.sh SOURCE-DIR PAGE
set -euo pipefail
src=${1:?usage: reproducible.sh SOURCE-DIR PAGE}
page=${2:?usage: reproducible.sh SOURCE-DIR PAGE}
root=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-web-repro.XXXXXX")
trap 'rm -rf "$root"' EXIT
status=0
for dir in "$root/a" "$root/deeper/b-other"; do
  mkdir -p "$dir"
  # The working tree's files, committed or not, so that the page under test is the one built.
  (cd "$src" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -xf - -C "$dir"
  cmake -S "$dir" -B "$dir/build-web" -DCMAKE_TOOLCHAIN_FILE="$dir/cmake/wasm32-web.cmake" \
    -DTIERSYNC_TESTS=OFF >/dev/null
  cmake --build "$dir/build-web" -j 4 >/dev/null
  if cmp "$page" "$dir/build-web/tiersync.html"; then
    echo "PASS  the page built in ${dir#"$root"/} is the same"
  else
    echo "FAIL  the page built in ${dir#"$root"/} differs"
    status=1
  fi
done
exit $status
