#!/usr/bin/env bash
# The README's cmd example, run under Wine's cmd as written but for its two paths, which
# point into scratch directories, with the built exe in the folder it changes to (cmd looks
# there first): after a good run it is silent and ends with ERRORLEVEL 0; after a failure it
# prints the log's last line and ends with ERRORLEVEL 1. Windows' README.TXT gives the same
# example. It uses cd, echo, set, for /f, if and exit /b, which Wine's cmd implements as
# Windows' does. Two things differ under Wine 8, so the example uses neither: findstr /b /c:
# printed no line that matched and left ERRORLEVEL 0 for one that did not; and cmd runs what
# follows || even after a command that succeeded (cd, type, findstr, call alike).
# Usage: cmd.sh path/to/tiersync.exe (TIERSYNC_WINEPREFIX as for tools/wine-run.sh)
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/extract.sh"
WINE_RUN=$(realpath "$(dirname "$0")/../../tools/wine-run.sh")
command -v wine >/dev/null || { echo "skipped: no wine"; exit 77; }
"$WINE_RUN" || { echo "skipped: the Wine prefix cannot be made"; exit 77; }
written=$ROOT/levellim.written
example '@echo off' >"$written"
grep -q 'C:\\QUELL$' "$written" && grep -q ' C:\\PCB\\MAIN\\PWRD ' "$written" ||
  { echo "the example no longer names C:\\QUELL and C:\\PCB\\MAIN\\PWRD"; exit 1; }
same_in '@echo off' "$EXAMPLES_SRC/packaging/windows/README.TXT" 4 || exit 1

# run_example PWRD-PATH: runs the example as a batch file in the current directory's quell\,
# with PWRD-PATH (a Unix path) as its PWRD; its output goes to out, its exit code to status.
run_example() {
  mkdir -p quell
  cp "$TOOL" quell/tiersync.exe
  local quell pwrd
  quell=$(win_path "$PWD/quell")
  pwrd=$(win_path "$1")
  # sed's replacement needs its backslashes doubled.
  sed "s|C:\\\\QUELL|${quell//\\/\\\\}|g; s|C:\\\\PCB\\\\MAIN\\\\PWRD|${pwrd//\\/\\\\}|g; s/\$/\r/" \
    "$written" >levellim.cmd
  "$WINE_RUN" cmd /c "$(win_path "$PWD/levellim.cmd")" >out 2>&1
  echo $? >status
}

begin "the example after a good run: silent, ERRORLEVEL 0, the sample's list"
run_example "$EXAMPLES_SRC/samples/PWRD"
expect_file status "0\n" && expect_file out "" && cmp -s quell/LEVELLIM.LST "$EXAMPLES_SRC/samples/LEVELLIM.LST" &&
  pass

while IFS='|' read -r name pwrd; do
  begin "the example after $name: the reason, ERRORLEVEL 1"
  [ "$pwrd" = partial ] && { lines A 1 20 >partial; pwrd=$PWD/partial; }
  run_example "$pwrd"
  expect_file status "1\n" && expect_file out "tiersync failed: $ERROR_LINE\r\n" && pass
done <<EOF2
a missing PWRD|/nonexistent/pwrd
a PWRD that ends inside a record|partial
EOF2

finish
