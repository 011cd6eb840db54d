#!/usr/bin/env bash
# Runs the Windows host's console cases (tests/host/win32/console_test.cpp) under Wine on a
# pseudo-terminal, where Wine gives the process a console. Their output goes to a file, not
# through the console, and is shown afterwards.
# Usage: console.sh path/to/tiersync_win32_tests.exe (TIERSYNC_WINEPREFIX as for tools/wine-run.sh)
set -u
exe=$1
wine_run=$(realpath "$(dirname "$0")/../../../tools/wine-run.sh")
command -v wine >/dev/null || { echo "skipped: no wine"; exit 77; }
command -v script >/dev/null || { echo "skipped: no script(1) for a pseudo-terminal"; exit 77; }
"$wine_run" || { echo "skipped: the Wine prefix cannot be made"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Standard input is the terminal, so Wine makes the console; a deadline ends a hung case.
# script(1) reads a FIFO that stays open and silent: an end of its input would reach the
# console as keystrokes.
mkfifo "$dir/quiet"
exec 3<>"$dir/quiet"
TIERSYNC_NEED_CONSOLE=1 timeout 120 script -qec \
  "'$wine_run' '$exe' --gtest_filter='WindowsConsole.*' >'$dir/log' 2>&1; echo \$? >'$dir/status'" \
  /dev/null >/dev/null 2>&1 <&3
exec 3>&-
cat "$dir/log" 2>/dev/null
[ -s "$dir/status" ] || { echo "the console cases did not finish"; exit 1; }
exit "$(cat "$dir/status")"
