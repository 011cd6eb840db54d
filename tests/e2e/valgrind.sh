#!/usr/bin/env bash
# The end-to-end cases with the tool under valgrind memcheck: any memory error or leak fails.
set -u
tool=$(realpath "$1")
command -v valgrind >/dev/null || { echo "skipped: no valgrind"; exit 77; }
logs=$(mktemp -d /tmp/tiersync-vg-XXXXXX)
trap 'rm -rf "$logs" "$logs.wrap"' EXIT
cat >"$logs.wrap" <<WRAP
#!/bin/sh
exec valgrind -q --error-exitcode=0 --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --log-file="$logs/%p.log" "$tool" "\$@"
WRAP
chmod +x "$logs.wrap"
bash "$(dirname "$0")/run.sh" "$logs.wrap"
status=$?
bad=$(grep -l . "$logs"/*.log 2>/dev/null || true)
runs=$(ls "$logs" | wc -l)
if [ -n "$bad" ]; then
  echo "valgrind reported errors:"; cat "$bad"; exit 1
fi
echo "valgrind: $runs runs of the tool, no errors"
exit $status
