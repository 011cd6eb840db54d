#!/usr/bin/env bash
# Measures what DOSBox runs cost, for planning DOS test batches and benchmarks:
#   - one DOSBox start with an empty batch (the median of RUNS starts);
#   - a batch of N small program runs in one start, and so the cost of one run;
#   - FLOOR.COM copying a 2 MB file in 512-byte blocks on a mounted directory;
#   - timer ticks against the wall clock: TIMEKEY waits 91 ticks (5 s at 18.2 a second).
# Usage: measure.sh BUILD-DIR [RUNS (default 5)] [N (default 100)]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
programs=$(cd "$1" && pwd)/tests/host/dos
runs=${2:-5}
n=${3:-100}
root=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-dos-measure.XXXXXX")
trap 'rm -rf "$root"' EXIT

# median_start DIR: the median wall time of RUNS starts of DIR's batch, in seconds.
median_start() {
  local i t0 times=()
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    "$here/dosbox-run.sh" -t 300 "$1"
    times+=($(( $(date +%s%N) - t0 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p" |
    awk '{ printf "%.3f", $1 / 1e9 }'
}

mkdir "$root/empty" "$root/batch" "$root/floor" "$root/ticks"
printf '@echo off\r\n' >"$root/empty/RUN.BAT"
cp "$programs/PROBE.COM" "$root/batch/"
{
  printf '@echo off\r\n'
  for ((i = 0; i < n; i++)); do printf 'PROBE TAIL T.TXT %d\r\n' "$i"; done
} >"$root/batch/RUN.BAT"
cp "$programs/FLOOR.COM" "$root/floor/"
head -c 2097152 /dev/urandom >"$root/floor/IN.BIN"
printf '@echo off\r\nFLOOR IN.BIN OUT.BIN\r\n' >"$root/floor/RUN.BAT"
cp "$programs/TIMEKEY.COM" "$programs/PROBE.COM" "$root/ticks/"
printf '@echo off\r\nTIMEKEY 5B 1C:0D\r\nPROBE WAIT W.TXT\r\n' >"$root/ticks/RUN.BAT"

empty=$(median_start "$root/empty")
batch=$(median_start "$root/batch")
floor=$(median_start "$root/floor")
cmp -s "$root/floor/IN.BIN" "$root/floor/OUT.BIN" || { echo "FLOOR's copy differs" >&2; exit 1; }
ticks=$(median_start "$root/ticks")
awk -v empty="$empty" -v batch="$batch" -v floor="$floor" -v ticks="$ticks" -v n="$n" -v runs="$runs" 'BEGIN {
  printf "DOSBox start, empty batch:        %.3f s (median of %d)\n", empty, runs
  printf "batch of %d PROBE runs:          %.3f s; one run %.1f ms\n", n, batch, (batch - empty) * 1000 / n
  printf "FLOOR, 2 MB in 512-byte blocks:   %.3f s; the copy %.3f s\n", floor, floor - empty
  printf "91 timer ticks (5 s at 18.2/s):   %.3f s; the wait %.2f s\n", ticks, ticks - empty
}'
