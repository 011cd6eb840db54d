#!/usr/bin/env bash
# The DOS cases that need a real DOS kernel: FreeDOS (../shared/freedos/fd.img) booted in QEMU,
# where a write-protected floppy and an empty drive raise INT 24h, which DOSBox never does.
# Each boot runs one batch, C:\RUN.BAT on a partitioned FAT16 data disk, which ends with
# MARK.COM EXIT: QEMU's isa-debug-exit device then ends QEMU at once. MARK.COM writes each
# step's number to QEMU's debug port first, so a batch that hangs is named by its last step,
# and QEMU's monitor saves the text screen of a hung boot. The host reads the files that the
# batch wrote back from the data disk with mtools.
# Cases: a list on a write-protected floppy, failing in the record loop, at the conversion's
# closing and in the ending; the disk taken out of B: at one exact call of the tool (HOLD.COM
# holds it while QEMU's monitor empties the drive): the cut before the loop's first block
# (nothing is written after it), the loop's block write, the ending's write-out and close, the
# conversion's closing; the last-resort report's kind and the call
# inside the tool that it names; PWRD on a write-protected floppy and on an empty drive, the
# list on an empty drive; no "Abort, Retry, Fail" on the screen and the next batch line run
# each time; Ctrl-C waiting and Ctrl-Break at the key wait on the console, with the report on a
# full disk, Ctrl-Break in a conversion that ends well, then a second run, and a Ctrl-C
# waiting to the end of such a conversion; the version test by VERSION= in CONFIG.SYS; the
# segment, the Ctrl-Break flag, standard output's device information, the free memory and
# every interrupt vector the same before and after each run; then the cases that every host
# shares (tests/e2e/shared_cases.sh), one boot for each call of the tool.
# Usage: freedos.sh BUILD-DIR [IMAGE]. Exit 77 without the image, QEMU or mtools.
# FREEDOS_KEEP=1 keeps the scratch directory, with every boot's batch, marks and files.
# shellcheck source-path=SCRIPTDIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: freedos.sh BUILD-DIR [IMAGE]}" && pwd)
image=${2:-$here/../../../../shared/freedos/fd.img}
if [ ! -r "$image" ]; then
  echo "skipped: no FreeDOS boot floppy at $image (a public FreeDOS 1.44 MB boot image)"
  exit 77
fi
image=$(realpath "$image")
for tool in qemu-system-i386 mkfs.fat mcopy mtype objdump; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
programs=$build/tests/host/dos
root=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-freedos.XXXXXX")
if [ -n "${FREEDOS_KEEP:-}" ]; then echo "scratch: $root"; else trap 'rm -rf "$root"' EXIT; fi
export MTOOLS_SKIP_CHECK=1
started=$(date +%s)

# The data disk: 65,520 sectors (65 cylinders of 16 heads and 63 sectors), one FAT16
# partition from sector 63. FreeDOS finds no C: on a disk without a partition table.
disk_template=$root/disk.img
truncate -s $((65520 * 512)) "$disk_template"
# The partition entry: active, CHS 0/1/1 to 64/15/63, type 06h, LBA 63, 65,457 sectors.
printf '\200\001\001\000\006\017\077\100\077\000\000\000\261\377\000\000' |
  dd of="$disk_template" bs=1 seek=446 conv=notrunc status=none
printf '\125\252' | dd of="$disk_template" bs=1 seek=510 conv=notrunc status=none
mkfs.fat -F 16 -g 16/63 --offset=63 -h 63 "$disk_template" 32728 >/dev/null
part=@@$((63 * 512))  # mtools' offset of the partition

# boot DIR [CONFIG-LINE] [FLOPPY-B]: boots FreeDOS with DIR's files on C: (C:\RUN.BAT the
# batch, each of its lines preceded by a mark with the line's number) and as B: the floppy
# image FLOPPY-B, wp:IMAGE write-protected, "empty" a drive without a disk, "none" no B:.
# With HOLD_DO set, each "HOLD" mark of HOLD.COM has these monitor commands run (the last one
# sends the key that lets the held call go on); with HOLD_LATER set too, its lines follow one
# by one, 1.5 s apart, for keys that must come once the held call has gone on. Afterwards DIR/c holds C:'s files, DIR/marks
# the marks and DIR/status "done", or "hung at step N" with the text screen in DIR/screen.
boot() {
  local dir=$1 config=${2:-} floppy=${3:-none} n=0 line
  mkdir -p "$dir/c"
  cp "$image" "$dir/fd.img"
  chmod u+w "$dir/fd.img"
  printf '@ECHO OFF\r\nC:\r\nC:\\RUN.BAT\r\n' >"$dir/AUTOEXEC.BAT"
  mcopy -o -i "$dir/fd.img" "$dir/AUTOEXEC.BAT" ::AUTOEXEC.BAT
  if [ -n "$config" ]; then
    { mtype -i "$dir/fd.img" ::CONFIG.SYS | tr -d '\r' | sed 's/$/\r/'; printf '%s\r\n' "$config"; } \
      >"$dir/CONFIG.SYS"
    mcopy -o -i "$dir/fd.img" "$dir/CONFIG.SYS" ::CONFIG.SYS
  fi
  {
    printf '@ECHO OFF\r\n'
    while IFS= read -r line; do
      n=$((n + 1))
      printf 'C:\\MARK.COM %d\r\n%s\r\n' "$n" "$line"
    done <"$dir/batch"
    printf 'C:\\MARK.COM EXIT\r\n'
  } >"$dir/c/RUN.BAT"
  local drive_b=()
  case $floppy in
    none) ;;
    empty) drive_b=(-drive "if=floppy,index=1") ;;
    wp:*) drive_b=(-drive "file=${floppy#wp:},if=floppy,index=1,format=raw,readonly=on") ;;
    *) drive_b=(-drive "file=$floppy,if=floppy,index=1,format=raw") ;;
  esac
  # Under a heavy load the kernel now and then hangs in its disk set-up (" - InitDisk"), before
  # the batch has begun: such a boot, which has run nothing of the test, is tried again.
  local attempt pid tenths held later_at later
  for attempt in 1 2 3; do
    cp --sparse=always "$disk_template" "$dir/data.img"
    mcopy -s -i "$dir/data.img$part" "$dir/c/"* ::
    rm -f "$dir/monitor"
    mkfifo "$dir/monitor"
    : >"$dir/marks"
    # timeout ends QEMU should this script itself be ended before it can.
    timeout $((${BOOT_LIMIT:-600} / 10 + 30)) \
      qemu-system-i386 -display none -nic none -no-reboot -m 4 -boot a -monitor stdio \
        -drive "file=$dir/fd.img,if=floppy,index=0,format=raw" "${drive_b[@]}" \
        -drive "file=$dir/data.img,if=ide,index=0,format=raw" \
        -device isa-debug-exit,iobase=0xf4,iosize=0x04 \
        -debugcon "file:$dir/marks" <"$dir/monitor" >/dev/null 2>"$dir/qemu.err" &
    pid=$!
    tenths=0
    held=0
    later=()
    exec 3>"$dir/monitor"
    while kill -0 "$pid" 2>/dev/null && [ $tenths -lt "${BOOT_LIMIT:-600}" ]; do
      [ $attempt -lt 3 ] && [ $tenths -ge 80 ] && [ ! -s "$dir/marks" ] && break
      if [ -n "${HOLD_DO:-}" ] && [ "$(grep -c '^HOLD$' "$dir/marks")" -gt $held ]; then
        held=$((held + 1))
        printf '%s\n' "$HOLD_DO" >&3
        [ -n "${HOLD_LATER:-}" ] && mapfile -t later <<<"$HOLD_LATER" && later_at=$((tenths + 15))
      fi
      if [ ${#later[@]} -gt 0 ] && [ $tenths -ge "$later_at" ]; then
        printf '%s\n' "${later[0]}" >&3
        later=("${later[@]:1}")
        later_at=$((tenths + 15))
      fi
      sleep 0.1
      tenths=$((tenths + 1))
    done
    [ -s "$dir/marks" ] || ! kill -0 "$pid" 2>/dev/null || [ $attempt = 3 ] && break
    echo "note: ${dir##*/}: the kernel hung before the batch began; booted again" >&2
    printf 'quit\n' >&3
    wait "$pid"
    exec 3>&-
  done
  if kill -0 "$pid" 2>/dev/null; then
    printf 'hung at step %s after %d s\n' "$(tail -n 1 "$dir/marks")" $((tenths / 10)) >"$dir/status"
    printf 'pmemsave 0xb8000 4000 "%s"\nquit\n' "$dir/screen.bin" >&3
    wait "$pid"
    # The screen as text: every other byte is a character.
    od -An -v -tu1 -w160 "$dir/screen.bin" 2>/dev/null | awk '{
      s = ""; for (i = 1; i <= NF; i += 2) s = s sprintf("%c", ($i >= 32 && $i < 127) ? $i : 32)
      sub(/ +$/, "", s); print s }' >"$dir/screen"
  else
    wait "$pid"
    # MARK.COM EXIT writes 0: QEMU's exit code is 1.
    if [ $? = 1 ]; then echo "done" >"$dir/status"; else echo "QEMU failed: $(cat "$dir/qemu.err")" >"$dir/status"; fi
  fi
  exec 3>&-
  echo "$tenths" >"$dir/tenths"
  rm -rf "$dir/c"
  mkdir -p "$dir/c"
  mcopy -s -n -i "$dir/data.img$part" '::*' "$dir/c/"
  rm -f "$dir/data.img" "$dir/fd.img"
}

# booted DIR: whether the boot ran its whole batch; else fails the case with where it hung.
booted() {
  [ "$(cat "$1/status")" = "done" ] && return 0
  fail "$(cat "$1/status")"
  [ -s "$1/screen" ] && grep -v '^$' "$1/screen" | tail -8 | sed 's/^/    | /'
  return 1
}

. "$here/../../e2e/lib.sh" --judge
# records N: N records of 18 fields "F1" .. "F18"; each gives the line "F2 ... F6".
records() { local _; for _ in $(seq 1 "$1"); do lines F 1 18; done; }

# What every boot's C: starts with. SNAPSHOT.COM is PROBE.COM under a name as long as
# TIERSYNC.COM's, so that DOS loads both at the same segment.
common=$root/common
mkdir -p "$common"
cp "$build/TIERSYNC.COM" "$programs"/{MARK,HOLD,SCRDUMP,KEYS}.COM "$common/"
cp "$programs/PROBE.COM" "$common/SNAPSHOT.COM"
lines A 1 18 >"$common/PWRD18"
lines A 1 24 >"$common/PWRD24"
records 40 >"$common/BIG"  # 720 bytes of list: a 512-byte block is written in the loop
printf 'y' >"$common/Y.TXT"
# new_boot NAME: a boot's directory with the common files on C:, its batch from stdin.
new_boot() {
  mkdir -p "$root/$1/c"
  cp "$common"/* "$root/$1/c/"
  cat >"$root/$1/batch"
}
# A run of the tool: run NAME PWRD: a snapshot to C:\NAME.B, then on a cleared screen the
# tool with its output to C:\NAME.OUT, then the screen to C:\NAME.SCR and the snapshot after
# the run to C:\NAME.S.
run() {
  printf '%s\n' "C:\\SNAPSHOT.COM SNAPSHOT C:\\$1.B" CLS \
    "C:\\TIERSYNC.COM $2 <C:\\Y.TXT >C:\\$1.OUT" "C:\\SCRDUMP.COM C:\\$1.SCR" \
    "C:\\SNAPSHOT.COM SNAPSHOT C:\\$1.S"
}

# The write-protected floppy: an old list and a PWRD on it.
mkfs.fat -C "$root/wp.img" 1440 >/dev/null
printf 'old\r\n' >"$root/LEVELLIM.LST"
mcopy -i "$root/wp.img" "$root/LEVELLIM.LST" "$common/PWRD18" ::
mmd -i "$root/wp.img" ::NEW ::LONG
lines old 1 100 >"$root/LONG.LST"  # longer than the new list: the closing must cut it
mcopy -i "$root/wp.img" "$root/LONG.LST" ::LONG/LEVELLIM.LST
{
  echo 'B:'
  run WP1 'C:\PWRD18'  # the closing's cut or close fails: trapped
  run WP2 'C:\PWRD24'  # input past end, then the ending's write-out fails: the report
  run WP3 'C:\BIG'     # the cut before the loop's first block fails
  # The same on the screen: standard output is the console, input redirected (no key wait).
  printf '%s\n' 'C:\SNAPSHOT.COM SNAPSHOT C:\WPS.B' CLS 'C:\TIERSYNC.COM C:\PWRD24 <C:\Y.TXT' \
    'C:\SCRDUMP.COM C:\WPS.SCR' 'C:\SNAPSHOT.COM SNAPSHOT C:\WPS.S'
  echo 'CD \LONG'
  run WP8 'C:\PWRD18'  # the closing must cut the old list
  run WP9 'C:\PWRD24'  # the ending's write-out and cut
  echo 'CD \NEW'
  run WP5 'C:\PWRD18'  # no list before: it is created on the floppy
  run WP6 'C:\PWRD24'
  run WP7 'C:\BIG'
  echo 'C:'
  run WP4 'B:\PWRD18'  # PWRD on the floppy is read
} | new_boot wp
boot "$root/wp" '' "wp:$root/wp.img"

# No disk in B:: PWRD there; then B: as the current drive, where the list is made.
{
  run E1 'B:\PWRD'
  echo 'B:'
  run E2 'C:\PWRD18'
  echo 'C:'
} | new_boot empty
boot "$root/empty" '' empty
# The disk taken out of B: in the middle of a run: HOLD.COM holds one call of the tool until
# QEMU's monitor has emptied the drive. One boot a case, B: a writable floppy with an old list.
# eject NAME FUNCTION COUNT PWRD: holds the COUNT-th call of FUNCTION (40h write, 3Eh close).
mkfs.fat -C "$root/rw.img" 1440 >/dev/null
mcopy -i "$root/rw.img" "$root/LEVELLIM.LST" ::
eject() {
  cp "$root/rw.img" "$root/$1.img"
  { echo 'B:'; echo "C:\\HOLD.COM $2 $3"; run "$1" "$4"; echo 'C:'; } | new_boot "$1"
  HOLD_DO=$'eject -f floppy1\nsendkey spc' boot "$root/$1" '' "$root/$1.img"
}
eject EJ1 40 1 'C:\BIG'     # the cut before the loop's first block (a zero-byte write)
eject EJ6 40 2 'C:\BIG'     # the loop's first block write
eject EJ2 40 1 'C:\PWRD24'  # the ending's write-out
eject EJ3 3E 1 'C:\PWRD24'  # the ending's first close
eject EJ4 3E 1 'C:\PWRD18'  # the closing at the conversion's end
eject EJ5 3E 2 'C:\PWRD18'  # the second close, PWRD's on C:
# Ctrl-C and Ctrl-Break never end the tool through DOS. The kernel looks for ^C in every write
# to the console (in cooked mode), whether BREAK is on or off, and at the start of every call
# while it is on; a Ctrl-Break stays pending in the BIOS's break flag until the kernel meets it.
# B: is a full floppy and the current drive, so the ending's write-out of PWRD24's line fails
# and the report and the key wait follow on the console, both standard streams being the
# console. HOLD.COM holds the key wait's flush and read (AX=0C07h) until a space, and the keys
# of HOLD_LATER come once the wait has begun.
"$here/make-image.sh" -l 0 "$root/full.img" 1440 >/dev/null
# breaks NAME KEYS HOLD_LATER: a boot whose run NAME has KEYS waiting at its start.
breaks() {
  cp "$root/full.img" "$root/$1.img"
  printf '%s\n' 'B:' 'C:\HOLD.COM 0C 1' "C:\\SNAPSHOT.COM SNAPSHOT C:\\$1.B" CLS "C:\\KEYS.COM $2" \
    'C:\TIERSYNC.COM C:\PWRD24' "C:\\SCRDUMP.COM C:\\$1.SCR" "C:\\SNAPSHOT.COM SNAPSHOT C:\\$1.S" 'C:' |
    new_boot "$1"
  HOLD_DO='sendkey spc' HOLD_LATER=$3 boot "$root/$1" '' "$root/$1.img"
}
breaks CC '15:79 2E:03' 'sendkey a'                      # a Ctrl-C waits behind the answer
# Ctrl-Break at the key wait: FreeDOS hands the tool no key for it, so the wait goes on to
# the next key.
breaks CB '15:79' $'sendkey ctrl-pause\nsendkey a'
# A Ctrl-Break pressed in the middle of a conversion that ends with Done! (HOLD.COM holds the
# loop's first block write until the key), then a second run.
{
  printf '%s\n' 'C:\HOLD.COM 40 1' 'C:\SNAPSHOT.COM SNAPSHOT C:\BR.B' CLS 'C:\KEYS.COM 15:79' \
    'C:\TIERSYNC.COM C:\BIG' 'C:\SCRDUMP.COM C:\BR.SCR' 'C:\SNAPSHOT.COM SNAPSHOT C:\BR.S'
  run BR2 'C:\PWRD18'
} | new_boot BR
HOLD_DO='sendkey ctrl-pause' boot "$root/BR"
# A Ctrl-C behind the answer, in a conversion that ends with Done!: it waits in the buffer to
# the tool's last call, AH=4Ch, which DOS checks as BREAK is on again.
printf '%s\n' 'C:\SNAPSHOT.COM SNAPSHOT C:\BC.B' CLS 'C:\KEYS.COM 15:79 2E:03' \
  'C:\TIERSYNC.COM C:\BIG' 'C:\SCRDUMP.COM C:\BC.SCR' 'C:\SNAPSHOT.COM SNAPSHOT C:\BC.S' |
  new_boot BC
boot "$root/BC"
# The version test: DOS 2.0 is refused with a message, DOS 1.0 without one, 2.10 runs.
for v in 1.0 2.0 2.10; do
  run V 'C:\PWRD18' | new_boot "v$v"
  boot "$root/v$v" "VERSION=$v"
done

write_site=$(dos_call_site "$build/TIERSYNC.ELF" _ZN3dos5write)
close_site=$(dos_call_site "$build/TIERSYNC.ELF" _ZN3dos5close)
value_of() { line_of "$1" "$2 " | awk '{ print $2 }'; }

# ran DIR NAME LINE...: the run NAME of boot DIR wrote these lines to its redirected output,
# left the screen blank (no system prompt), the batch's next lines ran, and the snapshot after
# it is the one from before it.
ran() {
  local dir=$root/$1 name=$2
  shift 2
  expect_lines "$dir/c/$name.OUT" "$@" || return 1
  if [ ! -e "$dir/c/$name.SCR" ] || [ ! -e "$dir/c/$name.S" ]; then
    fail "the lines after the run did not run"
    return 1
  fi
  # The kernel's own note on a FAT sector it could not write is no prompt, and the only text
  # allowed: the tool writes nothing to the screen while its output is redirected.
  if grep '^T' "$dir/c/$name.SCR" | grep -v '^T *.$' | grep -qv '^TRun chkdsk: Bad FAT I/O'; then
    fail "the screen is not blank:"
    grep '^T' "$dir/c/$name.SCR" | grep -v '^T *.$' | sed 's/^/    /'
    return 1
  fi
  if ! cmp -s "$dir/c/$name.B" "$dir/c/$name.S"; then
    fail "the snapshot differs after the run:"
    diff "$dir/c/$name.B" "$dir/c/$name.S" | grep '^[<>]' | head -8 | sed 's/^/    /'
    return 1
  fi
}
# reported DIR NAME KIND SITE...: ran, with the error message and then a last-resort report of
# KIND that names the tool's segment and one of the SITEs, the INT 21h of the call that failed.
reported() {
  local dir=$1 name=$2 kind=$3 segment got site
  shift 3
  segment=$(value_of "$root/$dir/c/$name.B" SEGMENT)
  got=$(tr -d '\r' <"$root/$dir/c/$name.OUT" 2>/dev/null | sed -n 6p)
  for site in "$@"; do
    [ "$got" = "$kind$REPORT_AT$segment:$site" ] && break
  done
  if [ "$got" != "$kind$REPORT_AT$segment:$site" ]; then
    fail "report '$got' (the tool at $segment, write at $write_site, close at $close_site)"
    return 1
  fi
  ran "$dir" "$name" "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" '' "$got"
}

W="the error message, no system prompt, the next line run"
begin "write-protected floppy, an old list, 18 fields: the closing fails; $W"
booted "$root/wp" && ran wp WP1 "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" && pass
begin "write-protected floppy, an old list, 24 fields: then the ending's write-out fails: the report"
booted "$root/wp" && reported wp WP2 'Permission denied' "$write_site" "$close_site" && pass
begin "write-protected floppy, an old list longer than the new one, 18 fields: $W"
booted "$root/wp" && ran wp WP8 "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" && pass
begin "write-protected floppy, an old list longer than the new one, 24 fields: the report"
booted "$root/wp" && reported wp WP9 'Permission denied' "$write_site" "$close_site" && pass
# A failed cut gives its block up: the ending writes nothing over the old list, so nothing
# more fails and no report follows.
begin "write-protected floppy, an old list: the cut before the loop's first block fails: $W"
booted "$root/wp" && ran wp WP3 "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" && pass
begin "write-protected floppy, 24 fields, on the screen: the error and the report, no prompt"
if booted "$root/wp"; then
  segment=$(value_of "$root/wp/c/WPS.B" SEGMENT)
  rows=$(tr -d '\r' <"$root/wp/c/WPS.SCR" | sed -n 's/^T//p' | sed 's/ *$//' | head -6 | tr '\n' '|')
  rest=$(tr -d '\r' <"$root/wp/c/WPS.SCR" | sed -n 's/^T//p' | sed -n '7,$p' | tr -d ' \n')
  want="$PROMPT_LINE|$WORKING_LINE||$ERROR_LINE||Permission denied$REPORT_AT$segment:"
  if [ "$rows" != "$want$write_site|" ] && [ "$rows" != "$want$close_site|" ]; then
    fail "screen rows: $rows"
  elif [ -n "$rest" ]; then
    fail "more on the screen below the report: $rest"
  elif ! cmp -s "$root/wp/c/WPS.B" "$root/wp/c/WPS.S"; then
    fail "the snapshot differs after the run"
  else
    pass
  fi
fi
for n in 5 6 7; do
  begin "write-protected floppy, no list before (run WP$n): the creation fails; $W"
  booted "$root/wp" && ran wp WP$n "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" && pass
done
begin "PWRD on the write-protected floppy converts"
booted "$root/wp" && ran wp WP4 "$PROMPT_LINE" "$WORKING_LINE" 'Done!' &&
  expect_lines "$root/wp/c/LEVELLIM.LST" "A2${B12}A6" && pass

begin "PWRD on an empty drive: $W"
booted "$root/empty" && ran empty E1 "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" && pass
begin "the list on an empty drive: $W"
booted "$root/empty" && ran empty E2 "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" && pass

begin "the disk taken out at the cut before the loop's first block: $W"
booted "$root/EJ1" && ran EJ1 EJ1 "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" && pass
# The refused block is given up, so the ending's write-out has nothing to write; its close
# meets the missing disk.
begin "the disk taken out at the loop's first block write: the error, then the report at the close"
booted "$root/EJ6" && reported EJ6 EJ6 'Device I/O error' "$close_site" && pass
begin "the disk taken out at the ending's write-out: the error, then the report at the write"
booted "$root/EJ2" && reported EJ2 EJ2 'Device I/O error' "$write_site" && pass
begin "the disk taken out at the ending's close of the list: the error, then the report at the close"
booted "$root/EJ3" && reported EJ3 EJ3 'Device I/O error' "$close_site" && pass
begin "the disk taken out at the closing of the list after the conversion: $W"
booted "$root/EJ4" && ran EJ4 EJ4 "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" && pass
begin "the disk taken out at the second close, PWRD's on C:: the list is on the floppy, Done!"
mcopy -n -i "$root/EJ5.img" ::LEVELLIM.LST "$root/EJ5.LST" 2>/dev/null
booted "$root/EJ5" && ran EJ5 EJ5 "$PROMPT_LINE" "$WORKING_LINE" 'Done!' &&
  expect_lines "$root/EJ5.LST" "A2${B12}A6" && pass

# on_screen DIR NAME ROW...: the run NAME of boot DIR left these rows at the top of the screen
# and nothing below them, the batch's next lines ran, and the snapshot after it (segment,
# BREAK, free memory, every vector) is the one from before it.
on_screen() {
  local dir=$root/$1 name=$2 rows rest want
  shift 2
  want=$(printf '%s|' "$@")
  if [ ! -e "$dir/c/$name.SCR" ] || [ ! -e "$dir/c/$name.S" ]; then
    fail "the lines after the run did not run"
    return 1
  fi
  rows=$(tr -d '\r' <"$dir/c/$name.SCR" | sed -n 's/^T//p' | sed 's/ *$//' | head -$# | tr '\n' '|')
  rest=$(tr -d '\r' <"$dir/c/$name.SCR" | sed -n 's/^T//p' | sed -n "$(($# + 1)),\$p" | tr -d ' \n')
  if [ "$rows" != "$want" ]; then
    fail "screen rows: $rows"
  elif [ -n "$rest" ]; then
    fail "more on the screen below: $rest"
  elif ! cmp -s "$dir/c/$name.B" "$dir/c/$name.S"; then
    fail "the snapshot differs after the run:"
    diff "$dir/c/$name.B" "$dir/c/$name.S" | grep '^[<>]' | head -8 | sed 's/^/    /'
  else
    return 0
  fi
  return 1
}
# The screen of a run on the full B:, to the key wait and the line end after its key.
full_screen() {
  on_screen "$1" "$1" "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" '' \
    "Disk full$REPORT_AT$(value_of "$root/$1/c/$1.B" SEGMENT):$write_site" '' "$HIT_KEY_LINE"
}
HIT_KEY_LINE='Hit any key to return to system'
begin "a Ctrl-C waiting from the start, the ending's write-out on a full disk: the report and the key wait run to their end, all handed back"
booted "$root/CC" && full_screen CC && pass
begin "Ctrl-Break at the key wait after the report: swallowed, the wait ends at the next key, all handed back"
booted "$root/CB" && full_screen CB && pass
begin "Ctrl-Break in the middle of a conversion: Done!, all handed back, no break left pending"
booted "$root/BR" && on_screen BR BR "$PROMPT_LINE" "$WORKING_LINE" "$DONE_LINE" && pass
begin "the run after it: its output whole, all handed back"
booted "$root/BR" && ran BR BR2 "$PROMPT_LINE" "$WORKING_LINE" "$DONE_LINE" && pass

begin "a Ctrl-C waiting behind the answer, the conversion well: Done!, DOS's ^C at the last call, which goes on; all handed back"
booted "$root/BC" && on_screen BC BC "$PROMPT_LINE" "$WORKING_LINE" "$DONE_LINE" '^C' && pass

begin "VERSION=1.0: the run ends without a word, no list"
booted "$root/v1.0" && ran v1.0 V && expect_absent "$root/v1.0/c/LEVELLIM.LST" && pass
begin "VERSION=2.0: \"Requires DOS 2.10 or later\", no list"
booted "$root/v2.0" && ran v2.0 V 'Requires DOS 2.10 or later' && expect_absent "$root/v2.0/c/LEVELLIM.LST" && pass
begin "VERSION=2.10: the run converts"
booted "$root/v2.10" && ran v2.10 V "$PROMPT_LINE" "$WORKING_LINE" 'Done!' &&
  expect_lines "$root/v2.10/c/LEVELLIM.LST" "A2${B12}A6" && pass

# The README's DOS batch example, as written, run by C:\WRAP.BAT, which tells its ERRORLEVEL
# and saves the screen: first with C:\PCB\MAIN\PWRD the sample, then with it gone. The tool
# and FIND.COM, the FIND that the boot floppy lacks, are in C:\BIN on the PATH.
. "$here/../../examples/extract.sh"
{ echo 'PATH C:\BIN'; echo 'CALL C:\WRAP.BAT GOOD'; echo 'DEL C:\PCB\MAIN\PWRD'; echo 'CALL C:\WRAP.BAT BAD'; } |
  new_boot example
mkdir -p "$root/example/c/BIN" "$root/example/c/QUELL" "$root/example/c/PCB/MAIN"
cp "$build/TIERSYNC.COM" "$programs/FIND.COM" "$root/example/c/BIN/"
cp "$here/../../../samples/PWRD" "$root/example/c/PCB/MAIN/PWRD"
example '@ECHO OFF' | sed 's/$/\r/' >"$root/example/c/QUELL/LEVELLIM.BAT"
# (A redirection on an IF line makes its file even when the IF is false: hence the GOTO.)
printf '%s\r\n' '@ECHO OFF' CLS 'CALL C:\QUELL\LEVELLIM.BAT' 'IF ERRORLEVEL 1 GOTO FAILED' \
  'ECHO ok>C:\%1.ST' 'GOTO SCREEN' ':FAILED' 'ECHO failed>C:\%1.ST' ':SCREEN' \
  'C:\SCRDUMP.COM C:\%1.SCR' >"$root/example/c/WRAP.BAT"
boot "$root/example"
# screen NAME: the text rows of the screen that C:\WRAP.BAT saved, blanks at the end dropped.
screen() { tr -d '\r' <"$root/example/c/$1.SCR" | sed -n 's/^T//p' | sed 's/ *$//' | grep -v '^$'; }
begin "the README's DOS batch after a good run: silent, ERRORLEVEL 0, the sample's list"
if booted "$root/example"; then
  if [ "$(tr -d '\r' <"$root/example/c/GOOD.ST")" != ok ]; then fail "ERRORLEVEL: $(cat "$root/example/c/GOOD.ST")"
  elif [ -n "$(screen GOOD)" ]; then fail "the screen: $(screen GOOD)"
  else cmp -s "$root/example/c/QUELL/LEVELLIM.LST" "$here/../../../samples/LEVELLIM.LST" && pass
  fi
fi
begin "the README's DOS batch after a failure: the log on the screen, ERRORLEVEL 1"
if booted "$root/example"; then
  want="tiersync failed; TIERSYNC.LOG says:|$PROMPT_LINE|$WORKING_LINE|$ERROR_LINE|"
  if [ "$(tr -d '\r' <"$root/example/c/BAD.ST")" != failed ]; then fail "ERRORLEVEL: $(cat "$root/example/c/BAD.ST")"
  elif [ "$(screen BAD | tr '\n' '|')" != "$want" ]; then fail "the screen: $(screen BAD | tr '\n' '|')"
  else pass
  fi
fi
begin "the DOS README.TXT and docs/hosts.md give the README's DOS batch"
if same_in '@ECHO OFF' "$here/../../../packaging/dos/README.TXT" 4 &&
  same_in '@ECHO OFF' "$here/../../../docs/hosts.md"; then pass; else fail "the documents differ"; fi

own_pass=$PASS
own_fail=$FAIL
own_time=$(($(date +%s) - started))
printf '\n%d passed, %d failed: the real-kernel cases (%d s)\n\n' "$PASS" "$FAIL" "$own_time"

# The cases that every host shares, one boot for each call of the tool, so that each case sees
# the files exactly as its earlier calls left them: the case's directory is C:\CASE, copied
# onto the data disk before the boot and back after it, and the current directory. INPOS.COM
# runs the tool with the exact tail (FreeCOM drops blanks at the end of a batch line) and
# tells its exit code and how far it read its redirected input. As in DOSBox (e2e.sh), every
# input reaches the tool as a file, and /dev/null as an empty one: reading NUL gives a byte
# every time on FreeDOS.
cp "$programs/INPOS.COM" "$common/"
rm -f "$common/BIG" "$common/PWRD18" "$common/PWRD24" "$common/SCRDUMP.COM" "$common/SNAPSHOT.COM" \
  "$common/KEYS.COM"
mkdir -p "$root/t"
T() {
  local offset dir name
  # T often runs in a pipeline's subshell: a directory of its own, not a count.
  dir=$(mktemp -d "$root/t/XXXXXX")
  mkdir -p "$dir/c"
  cp "$common"/* "$dir/c/"
  cp -rL . "$dir/c/CASE"
  offset=$(dos_input "$dir/c/IN.DAT")
  # The tail as DOS's shell gives it: a blank, then the words as typed, the last one whole.
  printf '%s' "${*:+ $*}" >"$dir/c/TAIL.DAT"
  printf '%s\n' 'CD \CASE' \
    'C:\INPOS.COM C:\POS.TXT C:\TIERSYNC.COM @C:\TAIL.DAT <C:\IN.DAT >C:\OUT.DAT' >"$dir/batch"
  BOOT_LIMIT=150 boot "$dir"
  if [ "$(cat "$dir/status")" != "done" ]; then
    cat "$dir/status" >&2
    [ -s "$dir/screen" ] && grep -v '^$' "$dir/screen" | tail -8 | sed 's/^/    | /' >&2
    return 124
  fi
  # What the tool changed or made in the case's directory comes back.
  for name in "$dir/c/CASE"/*; do
    if [ -f "$name" ] && [ ! -d "${name##*/}" ] && ! cmp -s "$name" "${name##*/}"; then
      rm -f "${name##*/}"
      cp "$name" .
    fi
  done
  [ -f "$dir/c/OUT.DAT" ] && cat "$dir/c/OUT.DAT"
  dos_result "$dir/c/POS.TXT" "$offset"
}
SEP=\\
full_path() { echo "C:\\CASE\\$1"; }
LINKS=
# Device names, with and without a colon, in either case and with an extension: each is
# refused at the opening, none waits for a key or reads for ever.
DEVICES='NUL CON AUX PRN CLOCK$ nul.txt con.lst COM1: LPT1:'
. "$here/../../e2e/lib.sh" "$build/TIERSYNC.COM"
trap 'rm -rf "$ROOT" "$root"' EXIT
[ -z "${FREEDOS_KEEP:-}" ] || trap 'rm -rf "$ROOT"' EXIT
. "$here/../../e2e/shared_cases.sh"

printf '\n%d passed, %d failed: the shared cases, %d boots (%d s)\n' "$PASS" "$FAIL" \
  "$(find "$root/t" -mindepth 1 -maxdepth 1 | wc -l)" \
  $(($(date +%s) - started - own_time))
PASS=$((PASS + own_pass))
FAIL=$((FAIL + own_fail))
finish
