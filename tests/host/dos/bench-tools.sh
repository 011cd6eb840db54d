#!/usr/bin/env bash
# The DOS benchmark's tools work: the profiler runs the tool on the 2 MB PWRD and puts its
# samples to the tool's own functions, the benchmark runs one round of each DOSBox setting,
# and the DOSBox runner refuses a core or cycles it does not know.
# Usage: bench-tools.sh BUILD-DIR. Exit 77 (skipped) without dosbox or GNU time (the benchmark
# takes DOSBox's CPU time from it).
set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../.." && pwd)
command -v dosbox >/dev/null || { echo "skipped: no dosbox"; exit 77; }
[ -x /usr/bin/time ] || { echo "skipped: no /usr/bin/time"; exit 77; }
build=$(cd "$1" && pwd)
root=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-dos-bench-tools.XXXXXX")
trap 'rm -rf "$root"' EXIT
. "$here/../../e2e/lib.sh" --judge

begin "the profiler's samples fall in the tool, most in its file calls and the block index"
bash "$src/bench/dos-profile.sh" "$build" 6 >"$root/profile.txt" 2>&1
rc=$?
samples=$(sed -n 's/^samples: \([0-9]*\) in the tool, \([0-9]*\) in the BIOS.*; \([0-9]*\) of them below.*/\1 \2 \3/p' "$root/profile.txt")
read -r tool service other <<<"${samples:-0 0 0}"
if [ "$rc" = 0 ] && [ "$tool" -ge 1000 ] && [ "$service" -lt 50 ] && [ "$other" = 0 ] &&
  grep -q 'dos::read' "$root/profile.txt" && grep -q 'index_with' "$root/profile.txt"; then
  pass
else
  fail "rc $rc; $(head -8 "$root/profile.txt" | tr '\n' '|')"
fi

begin "one round of the benchmark: every setting measured, the target judged once"
bash "$src/bench/dos.sh" "$build" 1 >"$root/bench.txt" 2>&1
rc=$?
settings=$(grep -c '^core=[a-z]* cycles=fixed [0-9]*: empty start' "$root/bench.txt")
judged=$(grep -c 'target at most 2: ' "$root/bench.txt")
if [ "$rc" = 0 ] && [ "$settings" = 3 ] && [ "$judged" = 1 ] &&
  grep -q '^PWRD 2097209 bytes; list 564564 bytes$' "$root/bench.txt"; then
  pass
else
  fail "rc $rc, $settings settings, $judged judged; $(tail -4 "$root/bench.txt" | tr '\n' '|')"
fi

begin "the DOSBox runner refuses an unknown core or cycles that are not a number"
mkdir "$root/r"
printf '@echo off\r\n' >"$root/r/RUN.BAT"
"$here/dosbox-run.sh" -k dynamic "$root/r" >/dev/null 2>&1
core_rc=$?
"$here/dosbox-run.sh" -c 1e5 "$root/r" >/dev/null 2>&1
cycles_rc=$?
if [ "$core_rc" = 2 ] && [ "$cycles_rc" = 2 ]; then pass; else fail "gave $core_rc and $cycles_rc"; fi

finish
