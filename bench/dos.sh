#!/usr/bin/env bash
# The DOS build's size and speed, in DOSBox:
#   - TIERSYNC.COM's bytes, its code, data, .bss and stack, and the memory block it keeps;
#   - the conventional memory it takes while it runs: the memory blocks that I24.COM notes at
#     the raise, during a run (the tool's own block and its environment);
#   - the deepest use of its 8 KB stack, at each end, by PROBE FILL before a run and PROBE
#     STACK after it (both loaded where the tool is);
#   - a 2 MB PWRD converted against FLOOR.COM copying the same file in 512-byte blocks, one
#     DOSBox start each, with an empty start in every round for what a start costs; the
#     ratio is the median of the rounds' (tool - empty) / (floor - empty). Target: at most 2,
#     judged with DOSBox's simple core at cycles=fixed 100000; the figures with the normal core
#     of the tests, at 100000 and 50000, are shown beside it (see measure below).
# Usage: bench/dos.sh [BUILD-DIR (build-dos)] [ROUNDS (5)]. Needs GNU time (/usr/bin/time).
set -euo pipefail
[ -x /usr/bin/time ] || { echo "$0: needs GNU time at /usr/bin/time (Debian's time)" >&2; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build-dos}" && pwd)
rounds=${2:-5}
run=$src/tests/host/dos/dosbox-run.sh
programs=$build/tests/host/dos
root=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-dos-bench.XXXXXX")
trap 'rm -rf "$root"' EXIT
symbol() { awk -v s="$1" '$1 ~ /^0x/ && $2 == s && $3 == "=" { print $1; exit }' "$build/TIERSYNC.MAP"; }
hex() { printf '%d' "$1"; }

echo "== size"
com=$(stat -c %s "$build/TIERSYNC.COM")
read -r text data bss _ < <(size "$build/TIERSYNC.ELF" | tail -1)
stack_bottom=$(symbol __stack_bottom)
stack_top=$(symbol __stack_top)
paragraphs=$(symbol __memory_paragraphs)
printf 'TIERSYNC.COM: %d bytes (code %d, data %d); .bss %d; stack %d; block %d paragraphs (%d bytes)\n' \
  "$com" "$text" "$data" "$bss" $(($(hex "$stack_top") - $(hex "$stack_bottom"))) \
  "$(hex "$paragraphs")" $(($(hex "$paragraphs") * 16))

echo "== memory and stack, in one start"
mkdir "$root/m"
cp "$build/TIERSYNC.COM" "$programs"/{I24,PROBE}.COM "$root/m/"
# The same name length as TIERSYNC.COM: its environment, and so its segment, is the tool's.
cp "$programs/PROBE.COM" "$root/m/PROBESTK.COM"
for i in $(seq 1 18); do printf 'A%d\r\n' "$i"; done >"$root/m/PWRD18"
for i in $(seq 1 24); do printf 'A%d\r\n' "$i"; done >"$root/m/PWRD24"
printf 'y' >"$root/m/Y.TXT"
range="${stack_bottom#0x} ${stack_top#0x}"
{
  printf '@echo off\r\n'
  for end in usage:'' done:'PWRD18 <Y.TXT >O.TXT' error:'PWRD24 <Y.TXT >O.TXT'; do
    printf 'C:\\PROBESTK.COM FILL %s\r\nC:\\TIERSYNC.COM %s\r\nC:\\PROBESTK.COM STACK %s.STK %s\r\n' \
      "$range" "${end#*:}" "${end%%:*}" "$range"
  done
  # The last-resort report: a critical error in the ending's write-out after the error
  # message; before it, five writes go through: four lines to O.TXT and the cut.
  printf 'I24 00 3F 5\r\nC:\\PROBESTK.COM FILL %s\r\nC:\\TIERSYNC.COM PWRD24 <Y.TXT >O.TXT\r\n' "$range"
  printf 'C:\\PROBESTK.COM STACK REPORT.STK %s\r\nI24 REPORT BLOCKS.TXT\r\n' "$range"
} >"$root/m/RUN.BAT"
"$run" -t 60 "$root/m"
grep -q '^Permission denied in' "$root/m/O.TXT" || { echo "no report after the critical error" >&2; exit 1; }
for end in usage "done" error report; do
  printf '%-7s %s\n' "$end:" "$(tr -d '\r' <"$root/m/${end^^}.STK")"
done
# The blocks that the tool owns: its own (the owner is the block after the header) and its
# environment (the same owner).
python3 - "$root/m/BLOCKS.TXT" <<'PY'
import sys
blocks = []
for line in open(sys.argv[1]):
    w = line.split()
    if w and w[0] == "BLOCK":
        blocks.append((int(w[1], 16), int(w[3], 16), int(w[5], 16)))
tool = [b for b in blocks if b[0] + 1 == b[1] and b[2] > 0x800]  # the one large program block
psp = tool[-1][1]
mine = [b for b in blocks if b[1] == psp]
total = sum(b[2] for b in mine)
print("conventional memory while it runs: %d bytes in %d blocks (%s)" % (total * 16, len(mine),
      ", ".join("%d at %04X" % (b[2] * 16, b[0]) for b in mine)))
PY

echo "== 2 MB PWRD: the tool against FLOOR, one start each, $rounds rounds"
mkdir "$root/empty" "$root/tool" "$root/floor"
python3 "$src/bench/dos/make-pwrd.py" "$root/tool/PWRD"
cp "$root/tool/PWRD" "$root/floor/PWRD"
cp "$build/TIERSYNC.COM" "$root/tool/"
cp "$programs/FLOOR.COM" "$root/floor/"
printf 'y' >"$root/tool/Y.TXT"
printf '@echo off\r\n' >"$root/empty/RUN.BAT"
printf '@echo off\r\nTIERSYNC PWRD <Y.TXT >OUT.TXT\r\n' >"$root/tool/RUN.BAT"
printf '@echo off\r\nFLOOR PWRD COPY.BIN\r\n' >"$root/floor/RUN.BAT"
# A run's wall time and the CPU time DOSBox took for it, in nanoseconds: "WALL CPU".
start_ns() {
  local t0 cpu
  t0=$(date +%s%N)
  cpu=$( { /usr/bin/time -f '%U %S' "$run" -t 120 -c "$2" -k "$3" "$1" 2>&1 >/dev/null; } | tail -1)
  echo "$(($(date +%s%N) - t0)) $(awk -v c="$cpu" 'BEGIN { split(c, t, " "); printf "%d", (t[1] + t[2]) * 1e9 }')"
}
sort_median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# One set of rounds at CYCLES with DOSBox's CORE, judged against the target when JUDGED is 1.
# Each line of the times file: empty, tool and floor, each as wall and CPU time.
measure() {
  local cycles=$1 core=$2 judged=$3 times="$root/times.$1.$2"
  : >"$times"
  for ((r = 1; r <= rounds; r++)); do
    e=$(start_ns "$root/empty" "$cycles" "$core")
    if ((r % 2)); then t=$(start_ns "$root/tool" "$cycles" "$core"); f=$(start_ns "$root/floor" "$cycles" "$core"); else
      f=$(start_ns "$root/floor" "$cycles" "$core"); t=$(start_ns "$root/tool" "$cycles" "$core"); fi
    echo "$e $t $f" >>"$times"
  done
  grep -q 'Done!' "$root/tool/OUT.TXT" || { echo "the tool did not finish" >&2; exit 1; }
  cmp -s "$root/floor/PWRD" "$root/floor/COPY.BIN" || { echo "FLOOR's copy differs" >&2; exit 1; }
  empty=$(awk '{ print $1 }' "$times" | sort_median)
  tool=$(awk '{ print $3 }' "$times" | sort_median)
  floor=$(awk '{ print $5 }' "$times" | sort_median)
  ratio=$(awk '{ print ($3 - $1) / ($5 - $1) }' "$times" | sort_median)
  tool_cpu=$(awk '{ print ($4 - $2) / ($3 - $1) }' "$times" | sort_median)
  floor_cpu=$(awk '{ print ($6 - $2) / ($5 - $1) }' "$times" | sort_median)
  awk -v c="$cycles" -v k="$core" -v j="$judged" -v e="$empty" -v t="$tool" -v f="$floor" -v r="$ratio" \
      -v tc="$tool_cpu" -v fc="$floor_cpu" 'BEGIN {
    printf "core=%s cycles=fixed %d: empty start %.3f s; tool %.3f s (%.3f s beyond the start); floor %.3f s (%.3f s)\n",
      k, c, e / 1e9, t / 1e9, (t - e) / 1e9, f / 1e9, (f - e) / 1e9
    printf "  tool/floor: %.2f (median of the rounds), %.2f (of the medians)", r, (t - e) / (f - e)
    if (j == 1) printf "; target at most 2: %s", r <= 2 ? "met" : "NOT met"
    printf "\n  CPU time beyond the start over wall time beyond it: tool %.2f, floor %.2f\n", tc, fc
    printf "  whole starts, the start included: %.2f\n", t / f
  }'
}
# DOSBox's simple core is its core for real-mode programs: the same instructions as the normal
# core, with memory reached without the protected mode's paging. With it this machine keeps up
# with 100000 instructions a millisecond for the tool's code, so each run takes its emulated
# time: the tool's time beyond the start is half of what it is with the normal core at 50000,
# where the machine keeps up too. With the normal core at 100000, which the tests use, it does
# not: DOSBox's CPU time for the tool is its wall time, while the floor's file calls cost it next
# to no CPU, so that figure measures the machine as much as the tool.
measure 100000 simple 1
measure 100000 normal 0
measure 50000 normal 0
printf 'PWRD %d bytes; list %d bytes\n' "$(stat -c %s "$root/tool/PWRD")" "$(stat -c %s "$root/tool/LEVELLIM.LST")"
