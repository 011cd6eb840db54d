#!/usr/bin/env bash
# Where the DOS build spends its time on the benchmark's 2 MB PWRD: PROF.COM runs the tool in
# DOSBox with the timer at about 10 kHz and counts the interrupted addresses; each count is
# put to the function of TIERSYNC.ELF that holds the address. Prints the functions by their
# share of the samples, and the share of samples in the BIOS and DOS.
# Usage: bench/dos-profile.sh [BUILD-DIR (build-dos)] [TOP (25)]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build-dos}" && pwd)
top=${2:-25}
root=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-dos-profile.XXXXXX")
trap 'rm -rf "$root"' EXIT
python3 "$src/bench/dos/make-pwrd.py" "$root/PWRD"
cp "$build/TIERSYNC.COM" "$build/tests/host/dos/PROF.COM" "$root/"
printf 'y' >"$root/Y.TXT"
printf '@echo off\r\nPROF SAMPLES.TXT C:\\TIERSYNC.COM PWRD <Y.TXT >OUT.TXT\r\n' >"$root/RUN.BAT"
"$src/tests/host/dos/dosbox-run.sh" -t 120 "$root"
grep -q 'Done!' "$root/OUT.TXT" || { echo "the tool did not finish under PROF" >&2; exit 1; }
nm -n --defined-only -C "$build/TIERSYNC.ELF" >"$root/symbols"
python3 - "$root/SAMPLES.TXT" "$root/symbols" "$top" <<'PY'
import bisect, collections, sys
samples, service, other = {}, 0, 0
for line in open(sys.argv[1]):
    w = line.split()
    if w[0] == "SERVICE":
        service = int(w[1])
    elif w[0] == "OTHER":
        other = int(w[1])
    elif w[0] != "SEGMENT":
        samples[int(w[0], 16)] = int(w[1])
starts, names = [], []
for line in open(sys.argv[2]):
    w = line.split(None, 2)
    if len(w) == 3 and w[1].lower() in "tw":
        starts.append(int(w[0], 16))
        names.append(w[2].strip())
by_function = collections.Counter()
for at, n in samples.items():
    # A piece of 16 bytes may hold the end of one function and the start of the next: each
    # count goes to the function that holds the piece's middle.
    i = bisect.bisect_right(starts, at + 8) - 1
    by_function[names[i] if i >= 0 else "?"] += n
tool = sum(by_function.values())
total = tool + service
print("samples: %d in the tool, %d in the BIOS and DOS (%.1f%%; %d of them below A000h)"
      % (tool, service, 100.0 * service / total, other))
for name, n in by_function.most_common(int(sys.argv[3])):
    print("%6.1f%% %6d  %s" % (100.0 * n / total, n, name))
PY
