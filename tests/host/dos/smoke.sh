#!/usr/bin/env bash
# The DOS groundwork in DOSBox: the test programs run as one batch in one DOSBox start (with a
# FAT image as D:), and each case then checks the files that its steps wrote.
# Usage: smoke.sh [BUILD-DIR]; without one, the dos preset is configured and built first.
# Exit 77 (skipped) without dosbox, mkfs.fat or mtools.
set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../.." && pwd)
for tool in dosbox mkfs.fat mcopy; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
else
  (cd "$src" && cmake --preset dos >/dev/null && cmake --build --preset dos) || exit 1
  build=$src/build-dos
fi
programs=$build/tests/host/dos

root=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-dos-smoke.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir "$root/c"
cp "$programs"/{KEYS,TIMEKEY,SCRDUMP,I24,FLOOR,PROBE}.COM "$root/c/"
cp "$programs/PROBE.COM" "$root/c/VER.COM"
printf 'a\r\nyY\x1a\x00n' >"$root/c/INPUT.BIN"
head -c 3000 /dev/urandom >"$root/c/INPUT2.BIN"
# One FAT image a start: DOSBox 0.74 marks the clusters taken on one image as taken in the FAT
# of another image mounted at the same time.
mount_d=$("$here/make-image.sh" -d D "$root/d.img" 160) || exit 1
mount_e=$("$here/make-image.sh" -d E "$root/e.img" 160) || exit 1
free_e=$(mdir -i "$root/e.img" :: | sed -n 's/^ *\([0-9 ]*\) bytes free$/\1/p' | tr -d ' ')

sixteen=$(printf '10:71 %.0s' $(seq 16))
sed 's/$/\r/' >"$root/c/RUN.BAT" <<BATCH
@echo off
PROBE SERVICES SVC1.TXT
PROBE SERVICES SVC2.TXT
KEYS 15:79 31:6E 3B:00 48:E0 1C:0D
PROBE KEY KEY1.TXT 5
KEYS $sixteen
if errorlevel 1 goto full
echo room>FULL.TXT
goto keys2
:full
echo full>FULL.TXT
:keys2
PROBE KEY KEY2.TXT 0
KEYS 1E:61 1E:61
TIMEKEY 12 31:4E
PROBE WAIT WAIT.TXT
PROBE TAIL TAIL.TXT a  b   
PROBE STDIN ZERO.TXT 20 <NUL
PROBE STDIN FILE.TXT 20 <INPUT.BIN
PROBE SCREEN
SCRDUMP SCR80.TXT
PROBE MODE 01
PROBE SCREEN
SCRDUMP SCR40.TXT
PROBE MODE 03 50
SCRDUMP SCR50.TXT
PROBE MODE 12
SCRDUMP SCRGR.TXT
PROBE MODE 03
PROBE DIV DIV.TXT
I24
PROBE CRIT CRIT1.TXT CRIT1.TMP
I24 REPORT I24A.TXT
I24 02 3F
PROBE CRIT CRIT2.TXT CRIT2.TMP
I24 00 3F
PROBE CRIT CRIT3.TXT CRIT3.TMP NONE
I24 REPORT I24B.TXT
ver set 2 0
PROBE SERVICES VER2.TXT
ver set 5 0
PROBE BREAK 1
PROBE SERVICES BRK1.TXT
PROBE BREAK 0
break on
PROBE SERVICES BRK2.TXT
VER TAIL VER1.TXT
C:\\VER.COM TAIL VER3.TXT
FLOOR INPUT2.BIN COPY.BIN
PROBE CUT CUTC.TXT CUT.TMP
PROBE CUT D:\\CUTD.TXT D:\\CUT.TMP
echo end>END.TXT
BATCH
mkdir "$root/c2"
cp "$programs/PROBE.COM" "$root/c2/"
printf '@echo off\r\nPROBE FULL FULLE.TXT E:\\FILL.BIN 64\r\n' >"$root/c2/RUN.BAT"

started=$(date +%s%N)
"$here/dosbox-run.sh" -t 120 -x "$mount_d" "$root/c"
rc=$?
awk -v ns=$(($(date +%s%N) - started)) 'BEGIN { printf "one DOSBox start for the batch: %.2f s\n", ns / 1e9 }'
"$here/dosbox-run.sh" -t 60 -x "$mount_e" "$root/c2"
rc2=$?
cd "$root/c" || exit 1

. "$here/../../e2e/lib.sh" --judge
# expect_checks FILE NAME...: every named check passed, and FILE has no other check lines.
expect_checks() {
  local file=$1 got want
  shift
  [ -e "$file" ] || { fail "$file missing"; return 1; }
  got=$(tr -d '\r' <"$file" | grep -E '^(ok|FAIL) ' | sort)
  want=$(printf 'ok %s\n' "$@" | sort)
  if [ "$got" != "$want" ]; then
    fail "$file: checks differ"
    diff <(echo "$want") <(echo "$got") | sed 's/^/    /'
    return 1
  fi
}

begin "the batch ran to its end within the time bound"
[ "$rc" = 0 ] && [ -e END.TXT ] && pass || fail "dosbox-run.sh gave $rc"

services=(bss-zero stack-ours memory-shrunk break-set vector-set current-directory create write
  seek-end seek-start read read-at-end seek-back zero-write-cuts close open-read
  write-read-only-fails close-twice-fails open-missing open-no-path cursor-set cursor-restored
  buffer-holds-15 test-key keys-in-order buffer-empty critical-handler divide-handler
  memcpy-memset-every-length memcpy memmove-up memmove-down memmove-clears-direction memset
  memset-zero-length memcmp memcmp-first-difference memchr memchr-first-and-last strlen)
begin "start-up state, INT 21h, INT 10h, INT 16h and memory functions, run twice"
# The second run finds the first one's .bss and stack contents in memory: .bss must be zero.
expect_checks SVC1.TXT "${services[@]}" && expect_checks SVC2.TXT "${services[@]}" && pass

begin "DOSBox reports DOS 5.00, console handles, break off, an enhanced keyboard, a VGA"
if [ "$(line_of SVC1.TXT VERSION)" = "VERSION 5.00" ] &&
  [ "$(line_of SVC1.TXT DEVICE0)" = "DEVICE0 80D3" ] && [ "$(line_of SVC1.TXT DEVICE1)" = "DEVICE1 80D3" ] &&
  [ "$(line_of SVC1.TXT BREAK)" = "BREAK 0" ] && [ "$(line_of SVC1.TXT KEYBOARD)" = "KEYBOARD 1" ] &&
  [ "$(line_of SVC1.TXT VIDEO)" = "VIDEO 03 80 25 PAGE 0 EGA 1" ]; then
  pass
else
  fail "$(tr -d '\r' <SVC1.TXT | grep -E '^(VERSION|DEVICE|BREAK|KEYBOARD|VIDEO)' | tr '\n' ' ')"
fi

begin "ver set 2 0 changes what AH=30h reports"
[ "$(line_of VER2.TXT VERSION)" = "VERSION 2.00" ] && pass || fail "$(line_of VER2.TXT VERSION)"

begin "the Ctrl-Break flag set by one program holds for the next; DOSBox's BREAK ON does nothing"
[ "$(line_of BRK1.TXT BREAK)" = "BREAK 1" ] && [ "$(line_of BRK2.TXT BREAK)" = "BREAK 0" ] && pass ||
  fail "$(line_of BRK1.TXT BREAK) / $(line_of BRK2.TXT BREAK)"

begin "DOSBox runs a program named like a shell command only by its full path"
[ ! -e VER1.TXT ] && [ -e VER3.TXT ] && pass || fail "VER1.TXT or VER3.TXT wrong"

begin "KEYS puts keys into the BIOS buffer for the next program, keys without a character too"
expect_lines KEY1.TXT "KEY 1579" "KEY 316E" "KEY 3B00" "KEY 48E0" "KEY 1C0D" "LEFT 0" && pass

begin "the BIOS buffer takes 15 keys; the 16th fails and the 15 stay"
expect_lines FULL.TXT full && expect_lines KEY2.TXT "LEFT 15" && pass

begin "TIMEKEY's key comes 18 ticks later, after the flush of the keys typed before"
wait_line=$(line_of WAIT.TXT WAIT)
ticks=${wait_line##* }
if [ "${wait_line% TICKS *}" = "WAIT 4E" ] && [ "$ticks" -ge 17 ] && [ "$ticks" -le 20 ]; then
  pass
else
  fail "$wait_line"
fi

begin "DOSBox drops the blanks at the end of the command tail, and keeps those inside"
expect_lines TAIL.TXT "LENGTH 13" "TAIL 20 54 41 49 4C 20 54 41 49 4C 2E 54 58 54 20 61 20 20 62 0D" && pass

# (A report named NUL.TXT would be the NUL device: a device name stands with any extension.)
begin "DOSBox's <NUL gives endless 00 bytes instead of the end of input"
expect_lines ZERO.TXT "DEVICE0 8084" "BYTES 32" "DATA$(printf ' 00%.0s' $(seq 32))" && pass

begin "input from a file: one byte at a time, every byte as it is, then 0 bytes"
expect_lines FILE.TXT "DEVICE0 0002" "BYTES 8 END" "DATA 61 0D 0A 79 59 1A 00 6E" && pass

# screen_want MODE COLUMNS ROWS: what SCRDUMP shows after PROBE SCREEN.
screen_want() {
  local cols=$2 rows=$3 i text attrs
  rep() { local n; for ((n = 0; n < $2; n++)); do printf '%s' "$1"; done; }
  echo "MODE $1 COLUMNS $cols ROWS $rows PAGE 0"
  echo "CURSOR 05 07 SHAPE 20 07"
  for ((i = 0; i < rows; i++)); do
    case $i in 0) text=LINE1 ;; 1) text=LINE2 ;; 9) text=XXX ;; $((rows - 1))) text=BOTTOM ;; *) text= ;; esac
    printf 'T%-*s\n' "$cols" "$text"
  done
  for ((i = 0; i < rows; i++)); do
    case $i in
      0 | 1) attrs=$(rep 1E 5)$(rep 07 $((cols - 5))) ;;
      9) attrs=$(rep 2A 3)$(rep 07 $((cols - 3))) ;;
      $((rows - 2))) attrs=$(rep 17 "$cols") ;;
      $((rows - 1))) attrs=$(rep 4F 6)$(rep 07 $((cols - 6))) ;;
      *) attrs=$(rep 07 "$cols") ;;
    esac
    echo "A$attrs"
  done
}
begin "INT 10h clear, cells, scroll, cursor and shape, as SCRDUMP reads them: 80 and 40 columns"
mapfile -t want80 < <(screen_want 03 80 25)
mapfile -t want40 < <(screen_want 01 40 25)
expect_lines SCR80.TXT "${want80[@]}" && expect_lines SCR40.TXT "${want40[@]}" && pass

begin "50 rows after the 8x8 font; a graphics mode is told as such"
[ "$(line_of SCR50.TXT MODE)" = "MODE 03 COLUMNS 80 ROWS 50 PAGE 0" ] &&
  [ "$(tr -d '\r' <SCR50.TXT | grep -c '^T')" = 50 ] &&
  [ "$(line_of SCRGR.TXT MODE)" = "MODE 12 COLUMNS 80 ROWS 30 PAGE 0" ] &&
  [ "$(line_of SCRGR.TXT GRAPHICS)" = GRAPHICS ] && pass ||
  fail "$(line_of SCR50.TXT MODE) / $(line_of SCRGR.TXT MODE)"

begin "a division by zero reaches the hook with the faulting address, and INT 0 is handed back"
expect_checks DIV.TXT fault-in-divide fault-recorded divide-handler-restored &&
  [ -n "$(line_of DIV.TXT FAULT)" ] && pass

# PROBE CRIT resets the disk after its write, which I24 counts: one reset a PROBE CRIT that the
# abort did not end. At the raise, I24 notes the chain of memory blocks.
block_lines() { tr -d '\r' <"$1" | grep -c '^BLOCK [0-9A-F]\{4\} OWNER [0-9A-F]\{4\} PARAGRAPHS [0-9A-F]\{4\}$'; }
begin "INT 24h from I24: our handler answers fail, the write fails, the error is recorded"
if expect_lines CRIT1.TXT "HANDLER OURS" "ok create" "WRITE FAILED 0053" \
  "CRITICAL 1 FLAGS 3F CODE 00 DRIVE 02 ATTRIBUTES 0000" "EXTENDED 0013 0B 04 02" &&
  expect_lines CRIT2.TXT "HANDLER OURS" "ok create" "WRITE FAILED 0053" \
    "CRITICAL 1 FLAGS 3F CODE 02 DRIVE 02 ATTRIBUTES 0000" "EXTENDED 0015 0B 04 02"; then
  if [ "$(line_of I24A.TXT RAISED)" = "RAISED 1 ANSWER 03 BREAK 00 RESETS 1" ] &&
    [ "$(block_lines I24A.TXT)" -ge 3 ]; then
    pass
  else
    fail "I24A.TXT: $(tr -d '\r' <I24A.TXT | tr '\n' ' ')"
  fi
fi

begin "without a handler of the program's own, DOSBox's answers abort and the program ends"
if expect_lines CRIT3.TXT; then
  [ "$(line_of I24B.TXT RAISED)" = "RAISED 3 ANSWER 02 BREAK 00 RESETS 2" ] && pass ||
    fail "$(line_of I24B.TXT RAISED)"
fi

begin "FLOOR copies a file in 512-byte blocks"
cmp -s INPUT2.BIN COPY.BIN && pass || fail "COPY.BIN differs from INPUT2.BIN"

begin "a zero-byte write cuts on a mounted directory"
expect_lines CUTC.TXT "ok create" "ok open" "ZERO-WRITE 0000" "SIZE 100 REOPENED 100" && pass

begin "DOSBox: a zero-byte write does not cut on a FAT image"
MTOOLS_SKIP_CHECK=1 mcopy -n -i "$root/d.img" ::CUTD.TXT "$root/cutd.txt" 2>/dev/null
expect_lines "$root/cutd.txt" "ok create" "ok open" "ZERO-WRITE 0000" "SIZE 1000 REOPENED 1000" && pass

begin "a full FAT image: the last write takes what fits, carry clear, and the image stays sound"
last=$(((free_e - 100) % 512))
if [ "$rc2" != 0 ]; then
  fail "dosbox-run.sh gave $rc2"
elif expect_lines "$root/c2/FULLE.TXT" "ok create" \
  "BLOCKS $(((free_e - 100) / 512)) LAST $(printf '%04X' $last) SIZE $free_e" "ok close"; then
  fsck.fat -n "$root/e.img" >/dev/null && pass || fail "fsck.fat finds errors in the image"
fi

finish
