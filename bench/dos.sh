#!/usr/bin/env bash
# The DOS build's size and speed, in DOSBox:
#   - TIERSYNC.COM's bytes, its code, data, .bss and stack, and the memory block it keeps;
#   - the conventional memory it takes while it runs: the memory blocks that I24.COM notes at
#     the raise, during a run (the tool's own block and its environment);
#   - the deepest use of its 8 KB stack, at each end, by PROBE FILL before a run and PROBE
#     STACK after it (both loaded where the tool is);
#   - a 2 MB PWRD converted against FLOOR.COM copying the same file in 512-byte blocks, one
#     DOSBox start each, with an empty start in every round for what a start costs; the
#     ratio is the median of the rounds' (tool - empty) / (floor - empty). Target: at most 2.
#     The rounds run at cycles=fixed 100000, the tests' setting, and again at 50000.
# Usage: bench/dos.sh [BUILD-DIR (build-dos)] [ROUNDS (5)]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build-dos}" && pwd)
rounds=${2:-5}
run=$src/tests/dos/dosbox-run.sh
programs=$build/tests/dos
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
for end in usage done error report; do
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
start_ns() { local t0; t0=$(date +%s%N); "$run" -t 120 -c "$2" "$1"; echo $(($(date +%s%N) - t0)); }
sort_median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# One set of rounds at CYCLES, judged against the target.
measure() {
  local cycles=$1 times="$root/times.$1"
  : >"$times"
  for ((r = 1; r <= rounds; r++)); do
    e=$(start_ns "$root/empty" "$cycles")
    if ((r % 2)); then t=$(start_ns "$root/tool" "$cycles"); f=$(start_ns "$root/floor" "$cycles"); else
      f=$(start_ns "$root/floor" "$cycles"); t=$(start_ns "$root/tool" "$cycles"); fi
    echo "$e $t $f" >>"$times"
  done
  grep -q 'Done!' "$root/tool/OUT.TXT" || { echo "the tool did not finish" >&2; exit 1; }
  cmp -s "$root/floor/PWRD" "$root/floor/COPY.BIN" || { echo "FLOOR's copy differs" >&2; exit 1; }
  empty=$(awk '{ print $1 }' "$times" | sort_median)
  tool=$(awk '{ print $2 }' "$times" | sort_median)
  floor=$(awk '{ print $3 }' "$times" | sort_median)
  ratio=$(awk '{ print ($2 - $1) / ($3 - $1) }' "$times" | sort_median)
  awk -v c="$cycles" -v e="$empty" -v t="$tool" -v f="$floor" -v r="$ratio" 'BEGIN {
    printf "cycles=fixed %d: empty start %.3f s; tool %.3f s (%.3f s beyond the start); floor %.3f s (%.3f s)\n",
      c, e / 1e9, t / 1e9, (t - e) / 1e9, f / 1e9, (f - e) / 1e9
    printf "  tool/floor: %.2f (median of the rounds), %.2f (of the medians); target at most 2: %s\n",
      r, (t - e) / (f - e), r <= 2 ? "met" : "NOT met"
    printf "  whole starts, the start included: %.2f\n", t / f
  }'
}
# At the tests' 100000 an emulated millisecond may take this machine's DOSBox more than a real
# one for the tool's code, while the floor's file calls cost it next to nothing: the figure then
# also measures the machine. At 50000 the machine keeps up, and each run takes its emulated time.
measure 100000
measure 50000
printf 'PWRD %d bytes; list %d bytes\n' "$(stat -c %s "$root/tool/PWRD")" "$(stat -c %s "$root/tool/LEVELLIM.LST")"
