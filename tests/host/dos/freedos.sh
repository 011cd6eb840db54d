#!/usr/bin/env bash
# The DOS cases that need a real DOS kernel: FreeDOS (../shared/freedos/fd.img) booted in QEMU,
# where a write-protected floppy and an empty drive raise INT 24h, which DOSBox never does.
# Each boot runs one batch from the data disk C:; MARK.COM writes to QEMU's debug port, and
# the host stops QEMU once the batch's last mark has come. Cases: a write-protected list in
# the loop and in the ending (the report names the failing call, never the step's site), an
# empty drive for PWRD and for the list, no "Abort, Retry, Fail" and the next batch line run
# each time; the version test by VERSION= in CONFIG.SYS; the Ctrl-Break flag and the free
# memory the same after each run.
# Usage: freedos.sh BUILD-DIR [IMAGE]. Exit 77 without the image, qemu-system-i386 or mtools.
# NOT YET WORKING, and not registered with ctest or .ci/run: the boot batch does not reach its
# first mark (each boot runs into the 60 s bound), so every case fails for now.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: freedos.sh BUILD-DIR [IMAGE]}" && pwd)
image=${2:-$here/../../../../shared/freedos/fd.img}
[ -r "$image" ] || { echo "skipped: no FreeDOS image at $image"; exit 77; }
for tool in qemu-system-i386 mkfs.fat mcopy; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
programs=$build/tests/host/dos
root=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-freedos.XXXXXX")
trap 'rm -rf "$root"' EXIT
export MTOOLS_SKIP_CHECK=1

PROMPT='Do you use batch limits (Pcbsetup_B_B_PWRD for details) (Y/N)?'
WORKING='Working... please wait...'
ERROR='Error while reading file or file not found!'
REPORT_TAIL=' in line No line number in module TIERSYNC at address '
B12='            '
lines() { local i; for i in $(seq "$2" "$3"); do printf '%s%d\r\n' "$1" "$i"; done; }

# boot NAME CONFIG-LINE FLOPPY-B BATCH-LINE...: boots FreeDOS with the batch as C:\RUN.BAT,
# the floppy image as B: (read-only) or none (-), and waits for the mark END (60 s at most).
boot() {
  local name=$1 config=$2 floppy=$3 dir=$root/$1
  shift 3
  mkdir -p "$dir"
  cp "$image" "$dir/fd.img"
  chmod u+w "$dir/fd.img"
  printf '@ECHO OFF\r\nC:\r\nCALL C:\\RUN.BAT\r\n' >"$dir/AUTOEXEC.BAT"
  mcopy -o -i "$dir/fd.img" "$dir/AUTOEXEC.BAT" ::AUTOEXEC.BAT
  if [ -n "$config" ]; then
    { mtype -i "$dir/fd.img" ::CONFIG.SYS | tr -d '\r' | sed 's/$/\r/'; printf '%s\r\n' "$config"; } >"$dir/CONFIG.SYS"
    mcopy -o -i "$dir/fd.img" "$dir/CONFIG.SYS" ::CONFIG.SYS
  fi
  mkfs.fat -C -F 16 "$dir/data.img" 32768 >/dev/null
  { printf '@ECHO OFF\r\n'; printf '%s\r\n' "$@"; printf 'C:\\MARK.COM END\r\n'; } >"$dir/RUN.BAT"
  mcopy -i "$dir/data.img" "$dir/RUN.BAT" "$build/TIERSYNC.COM" "$programs"/{MARK,PROBE,SCRDUMP}.COM \
    "$root/PWRD18" "$root/PWRD24" "$root/Y.TXT" ::
  local drive_b=()
  [ "$floppy" = - ] || drive_b=(-drive "file=$floppy,if=floppy,index=1,format=raw,readonly=on")
  : >"$dir/marks.txt"
  timeout 60 qemu-system-i386 -display none -no-reboot -m 4 -boot a \
    -drive "file=$dir/fd.img,if=floppy,index=0,format=raw" "${drive_b[@]}" \
    -drive "file=$dir/data.img,if=ide,index=0,format=raw" \
    -debugcon "file:$dir/marks.txt" >/dev/null 2>&1 &
  local pid=$! waited=0
  while ! grep -q '^END' "$dir/marks.txt" 2>/dev/null && kill -0 "$pid" 2>/dev/null && [ $waited -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  mkdir -p "$dir/c"
  mcopy -n -s -i "$dir/data.img" '::*' "$dir/c/" 2>/dev/null
}

lines A 1 18 >"$root/PWRD18"
lines A 1 24 >"$root/PWRD24"
printf 'y' >"$root/Y.TXT"
# The write-protected floppy: an old list and a PWRD on it.
mkfs.fat -C "$root/wp.img" 1440 >/dev/null
printf 'old\r\n' >"$root/LEVELLIM.LST"
mcopy -i "$root/wp.img" "$root/LEVELLIM.LST" "$root/PWRD18" ::

started=$(date +%s%N)
# Boot 1: the write-protected floppy as B:. The list there: 18 fields (the error at the
# closing's cut, trapped) and 24 fields (the error in the loop, then the ending's closing
# fails: the report). PWRD read from it converts into a list on C:.
boot wp '' "$root/wp.img" \
  'C:\PROBE.COM STATE C:\S0.TXT' 'B:' \
  'C:\TIERSYNC.COM C:\PWRD18 <C:\Y.TXT >C:\WP1.OUT' 'C:\MARK.COM WP1' \
  'C:\PROBE.COM STATE C:\S1.TXT' \
  'C:\TIERSYNC.COM C:\PWRD24 <C:\Y.TXT >C:\WP2.OUT' 'C:\MARK.COM WP2' \
  'C:\PROBE.COM STATE C:\S2.TXT' 'C:' \
  'C:\TIERSYNC.COM B:\PWRD18 <C:\Y.TXT >C:\WP3.OUT' 'C:\MARK.COM WP3' \
  'C:\PROBE.COM STATE C:\S3.TXT'
# Boot 2: no disk in B:. PWRD there, and the list there (B: current).
boot empty '' - \
  'C:\TIERSYNC.COM B:\PWRD <C:\Y.TXT >C:\E1.OUT' 'C:\MARK.COM E1' \
  'C:\PROBE.COM STATE C:\S1.TXT' \
  'B:' 'C:\TIERSYNC.COM C:\PWRD18 <C:\Y.TXT >C:\E2.OUT' 'C:' 'C:\MARK.COM E2' \
  'C:\PROBE.COM STATE C:\S2.TXT'
# Boot 3: VERSION=2.0: "Requires DOS 2.10 or later", no list.
boot ver 'VERSION=2.0' - 'C:\TIERSYNC.COM PWRD18 <C:\Y.TXT >C:\V.OUT' 'C:\MARK.COM V'
awk -v ns=$(($(date +%s%N) - started)) 'BEGIN { printf "three FreeDOS boots: %.1f s\n", ns / 1e9 }'

. "$here/judge.sh"
# The offsets of the INT 21h in the host's write and close calls, from the ELF file.
site_in() {
  objdump -d -Maddr16,data16 "$build/TIERSYNC.ELF" | awk -v fn="$1" '
    /^[0-9a-f]+ <.*>:$/ { inside = index($0, "<" fn) > 0 }
    inside && /int +\$0x21/ { sub(":", "", $1); printf "%04X\n", strtonum("0x" $1) }' | head -1
}
sites="$(site_in _ZN3dos5write)|$(site_in _ZN3dos5close)"
no_prompt() { ! grep -qi 'abort\|retry' "$1"; }
segment_of() { tr -d '\r' <"$1" 2>/dev/null | awk '/^SEGMENT/ { print $2 }'; }
state_of() { tr -d '\r' <"$1" 2>/dev/null | awk '/^SEGMENT/ { print $4 }'; }

W=$root/wp/c
begin "write-protected list, 18 fields: the error message, no system prompt, the next line run"
expect "$W/WP1.OUT" "$PROMPT" "$WORKING" '' "$ERROR" && no_prompt "$W/WP1.OUT" &&
  grep -q '^WP1' "$root/wp/marks.txt" && pass
begin "write-protected list, 24 fields: the error, then the report at the failing call's address"
seg=$(segment_of "$W/S1.TXT")
report=$(tr -d '\r' <"$W/WP2.OUT" 2>/dev/null | sed -n 6p)
[ "$(tr -d '\r' <"$W/WP2.OUT" 2>/dev/null | sed -n 1,5p | tr '\n' '|')" = "$PROMPT|$WORKING||$ERROR||" ] &&
  [[ "$report" =~ ^Permission\ denied${REPORT_TAIL}([0-9A-F]{4}):([0-9A-F]{4})$ ]] &&
  [ "${BASH_REMATCH[1]}" = "$seg" ] && [[ "|$sites|" == *"|${BASH_REMATCH[2]}|"* ]] &&
  no_prompt "$W/WP2.OUT" && grep -q '^WP2' "$root/wp/marks.txt" && pass ||
  fail "$report (segment $seg, sites $sites)"
begin "PWRD on the write-protected floppy converts"
expect "$W/WP3.OUT" "$PROMPT" "$WORKING" 'Done!' && expect "$W/LEVELLIM.LST" "A2${B12}A6" && pass
begin "the Ctrl-Break flag and the program's segment (the free memory) unchanged at every end"
ok=1
for n in 1 2 3; do
  [ "$(segment_of "$W/S$n.TXT")" = "$(segment_of "$W/S0.TXT")" ] &&
    [ "$(state_of "$W/S$n.TXT")" = "$(state_of "$W/S0.TXT")" ] || ok=0
done
[ $ok = 1 ] && [ -n "$(segment_of "$W/S0.TXT")" ] && pass || fail "$(cat "$W"/S?.TXT 2>/dev/null | tr -d '\r' | tr '\n' ' ')"

E=$root/empty/c
begin "PWRD on an empty drive: the error message, no system prompt, the next line run"
expect "$E/E1.OUT" "$PROMPT" "$WORKING" '' "$ERROR" && no_prompt "$E/E1.OUT" &&
  grep -q '^E1' "$root/empty/marks.txt" && pass
begin "the list on an empty drive: the error message or the usage of DOS's drive, never a prompt"
grep -q '^E2' "$root/empty/marks.txt" && no_prompt "$E/E2.OUT" 2>/dev/null && pass ||
  fail "$(tr -d '\r' <"$E/E2.OUT" 2>/dev/null | tr '\n' '/')"
begin "the Ctrl-Break flag and the segment unchanged after the empty-drive runs"
[ "$(segment_of "$E/S1.TXT")" = "$(segment_of "$E/S2.TXT")" ] && [ -n "$(segment_of "$E/S1.TXT")" ] &&
  [ "$(state_of "$E/S1.TXT")" = "$(state_of "$E/S2.TXT")" ] && pass

begin "VERSION=2.0: \"Requires DOS 2.10 or later\", no list"
expect "$root/ver/c/V.OUT" 'Requires DOS 2.10 or later' && absent "$root/ver/c/LEVELLIM.LST" && pass

finish
