#!/usr/bin/env bash
# The README's sh example, run as written but for its two paths, which point into scratch
# directories, with the built tool on the PATH: after a good run it is silent and exits 0;
# after a failure it prints the log's last line, without the CR of the CR LF log, to standard
# error and exits 1.
# Usage: sh.sh path/to/tiersync
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/extract.sh"
bin=$ROOT/bin
mkdir -p "$bin"
ln -s "$TOOL" "$bin/tiersync"
script=$ROOT/levellim.sh
example '#!/bin/sh' >"$script.written"
grep -q 'cd /bbs/quell ' "$script.written" && grep -q ' /bbs/main/pwrd ' "$script.written" ||
  { echo "the example no longer names /bbs/quell and /bbs/main/pwrd"; exit 1; }

# run_example PWRD-PATH: runs the example in the current directory's quell/, with PWRD-PATH as
# its PWRD; its standard error goes to err, its status to status.
run_example() {
  mkdir -p quell
  sed "s|/bbs/quell|$PWD/quell|; s|/bbs/main/pwrd|$1|" "$script.written" >"$script"
  PATH="$bin:$PATH" sh "$script" 2>err
  echo $? >status
}

begin "the example after a good run: silent, status 0, the sample's list"
run_example "$EXAMPLES_SRC/samples/PWRD"
expect_file status "0\n" && expect_file err "" && cmp -s quell/LEVELLIM.LST "$EXAMPLES_SRC/samples/LEVELLIM.LST" &&
  pass

# Each failure with the last line the log then has.
while IFS='|' read -r name pwrd last; do
  begin "the example after $name: the reason on standard error, status 1"
  [ "$pwrd" = partial ] && { lines A 1 20 >partial; pwrd=$PWD/partial; }
  run_example "$pwrd"
  expect_file status "1\n" && expect_file err "tiersync failed: $last\n" && pass
done <<EOF2
a missing PWRD|/nonexistent/pwrd|$ERROR_LINE
a PWRD that ends inside a record|partial|$ERROR_LINE
EOF2

finish
