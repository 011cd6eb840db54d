#!/usr/bin/env bash
# The DOS-only cases of TIERSYNC.COM in DOSBox: the version test, the Ctrl-Break flag, the
# screen at each end, 40 columns, 50 rows, graphics and other text modes, too little memory,
# keys without a character in the BIOS buffer, DOS's bad names, drives, "." and "..", the
# same-file guard by full path (a folder with an empty extension too), the critical-error
# table through I24.COM, a full disk in the loop and in the ending's write-out with the
# last-resort report and its key wait, and registers' upper halves changed across BIOS and
# DOS calls. All but the full-disk write-outs and the upper halves run as one batch in one
# DOSBox start; each case has a directory of its own, and is judged afterwards by the files
# that its steps wrote (DOSBox itself always exits 0).
# Usage: tool.sh BUILD-DIR (build-dos). Exit 77 without dosbox, mkfs.fat or mtools.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: tool.sh BUILD-DIR}" && pwd)
for tool in dosbox mkfs.fat mcopy; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
programs=$build/tests/host/dos
root=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-dos-tool.XXXXXX")
trap 'rm -rf "$root"' EXIT
export MTOOLS_SKIP_CHECK=1  # DOSBox writes F8h into the FAT's first entry
. "$here/../../e2e/lib.sh" --judge

# One line of a batch, ended by CR LF.
bat() { printf '%s\r\n' "$@" >>"$BATCH"; }
# A new start: its C: drive with the tool, the test programs and the common fixtures.
new_start() {
  C=$root/$1
  mkdir -p "$C"
  cp "$build/TIERSYNC.COM" "$programs"/{KEYS,TIMEKEY,SCRDUMP,I24,PROBE,INPOS,UPPER}.COM "$C/"
  lines A 1 18 >"$C/PWRD18"
  lines A 1 24 >"$C/PWRD24"
  printf 'y' >"$C/Y.TXT"
  : >"$C/EMPTY.TXT"
  BATCH=$C/RUN.BAT
  : >"$BATCH"
  bat '@echo off' 'set PATH=C:\;Z:\'
}
# A case's own directory on C:, made current in the batch.
case_dir() { mkdir -p "$C/$1"; bat "cd \\$1"; }

# --- the main batch -------------------------------------------------------------------------
new_start c

# The DOS version: DOSBox's VER SET changes what AH=30h reports. 1.x ends silently, 2.00 says
# that 2.10 is needed; neither clears the screen or makes a list. 2.10 runs.
case_dir VER
cp "$C/PWRD18" "$C/VER/PWRD"
bat 'ver set 1 0' cls 'echo MARK' 'C:\TIERSYNC.COM PWRD <C:\Y.TXT' 'SCRDUMP V1.SCR'
bat 'C:\TIERSYNC.COM PWRD <C:\Y.TXT >V1.OUT' 'if exist LEVELLIM.LST copy LEVELLIM.LST V1.LST >NUL'
bat 'ver set 2 0' cls 'echo MARK' 'C:\TIERSYNC.COM PWRD <C:\Y.TXT' 'SCRDUMP V2.SCR'
bat 'C:\TIERSYNC.COM PWRD <C:\Y.TXT >V2.OUT' 'if exist LEVELLIM.LST copy LEVELLIM.LST V2.LST >NUL'
bat 'ver set 2 10' 'C:\TIERSYNC.COM PWRD <C:\Y.TXT >V3.OUT'
# DOS 2.x has no extended error (AH=59h): a failure is judged by AX alone.
bat 'C:\TIERSYNC.COM NOPE <C:\Y.TXT >V4.OUT' 'ver set 5 0'

# The screen at each end, after a screen of other colours and a cursor shape of its own (03-05).
# Console output; the key from the BIOS buffer or a file.
case_dir SCR
cp "$C/PWRD18" "$C/PWRD24" "$C/SCR/"
lines A 1 18 >"$C/SCR/PWRD"
screen_case() {  # NAME COMMAND...
  bat 'PROBE SCREEN' 'PROBE SHAPE 03 05' "$2" "SCRDUMP $1.SCR" "PROBE STATE $1.TXT"
}
bat 'PROBE BREAK 1'
screen_case USAGE 'C:\TIERSYNC.COM'
bat 'KEYS 15:79'
screen_case DONE 'C:\TIERSYNC.COM PWRD'
bat 'copy LEVELLIM.LST DONE.LST >NUL'
screen_case ERROR 'C:\TIERSYNC.COM NOPE <C:\Y.TXT'
screen_case NOINPUT 'C:\TIERSYNC.COM PWRD <C:\EMPTY.TXT'
bat 'PROBE BREAK 0'
screen_case REDIR 'C:\TIERSYNC.COM PWRD <C:\Y.TXT >REDIR.OUT'
screen_case INPAST 'C:\TIERSYNC.COM PWRD24 <C:\Y.TXT'

# Standard input or output closed by the parent (INPOS /C0, /C1): a closed input ends the
# question after the prompt; a closed output refuses the prompt, so the run ends before a file
# is opened, with the screen cleared and blank.
case_dir CLOSED
cp "$C/PWRD18" "$C/CLOSED/PWRD"
printf ' PWRD' >"$C/CLOSED/T.TXT"
bat 'INPOS /C0 R0.TXT C:\TIERSYNC.COM @T.TXT >IN0.OUT' 'if exist LEVELLIM.LST ren LEVELLIM.LST L0.LST'
bat 'INPOS /C1 R1.TXT C:\TIERSYNC.COM @T.TXT <C:\Y.TXT' 'SCRDUMP OUT1.SCR'

# Other text modes and a graphics mode, set before the run.
case_dir MODES
bat 'PROBE MODE 01' 'PROBE SHAPE 03 05' 'C:\TIERSYNC.COM' 'SCRDUMP COL40.SCR'
bat 'PROBE MODE 03 50' 'PROBE SCREEN' 'PROBE SHAPE 03 05' 'C:\TIERSYNC.COM' 'SCRDUMP ROW50.SCR'
bat 'PROBE MODE 12' 'C:\TIERSYNC.COM' 'SCRDUMP GR12.SCR'
bat 'PROBE MODE 0F' 'C:\TIERSYNC.COM' 'SCRDUMP GR0F.SCR'
# Text modes beyond 0-3 and 7: set keeping the video memory (bit 7), and the S3's 132 columns.
text_modes=('83 50:83 80 50' '81:81 40 25' '87:87 80 25' '55:55 132 25' '54:54 132 43')
for entry in "${text_modes[@]}"; do
  bat "PROBE MODE ${entry%%:*}" 'PROBE SHAPE 03 05' 'C:\TIERSYNC.COM' "SCRDUMP T${entry:0:2}.SCR"
done
bat 'PROBE MODE 03'

# Too little memory for .bss and the stack (LOADFIX leaves about 30 KB): the out-of-memory
# report at the stub's memory test; on the console its key wait, which TIMEKEY's key ends.
case_dir LOWMEM
cp "$C/PWRD18" "$C/LOWMEM/PWRD"
bat 'loadfix -600 C:\TIERSYNC.COM PWRD >LOW.OUT' 'PROBE STATE LOWR.TXT'
bat 'PROBE SHAPE 03 05' 'cls' 'KEYS 1E:61' 'TIMEKEY 12 31:4E 10:51' 'loadfix -600 C:\TIERSYNC.COM PWRD'
bat 'SCRDUMP LOW.SCR' 'PROBE KEY LOWK.TXT 1' 'PROBE STATE LOWC.TXT'

# Keys from the BIOS buffer: keys without a character, Alt-Y, Ctrl-Break, Ctrl-C, Esc, Enter,
# Backspace, Alt-N, and E0h typed as a character never answer; n does, and the key after it
# stays in the buffer. Ctrl-C and Ctrl-Break waiting during the conversion change nothing.
case_dir KEYS
cp "$C/PWRD18" "$C/KEYS/PWRD"
bat 'KEYS 3B:00 48:E0 15:00 00:00 2E:03 01:1B 1C:0D 0E:08 31:00 1E:61 00:E0 02:31 39:20 31:6E 15:79'
bat 'C:\TIERSYNC.COM PWRD' 'copy LEVELLIM.LST K1.LST >NUL' 'PROBE KEY K1.TXT 1'
bat 'KEYS 15:59 2E:03 00:00' 'C:\TIERSYNC.COM PWRD' 'SCRDUMP K2.SCR' 'copy LEVELLIM.LST K2.LST >NUL'
bat 'PROBE KEY K2.TXT 2'

# Tails that DOSBox's shell cannot pass (< > | or a control character) go through INPOS.COM,
# which hands the tool a tail from a file as DOS would. Every bad name of the DOS resolution:
# the error, and no list. Files of some of these names exist, so a name that were not refused
# could open one.
case_dir BAD
bad_names=('PW*RD' 'PWRD?' 'A"B' 'A+B' 'A,B' 'A;B' 'A<B' 'A=B' 'A>B' 'A[B' 'A]B' 'A|B'
  'PWRD:X' 'A.B.C' '.X' '...' '..\..' 'SUB\..\..\..\PWRD' '1:PWRD' "PW$(printf '\001')RD"
  'C:\BAD\SUB\..\..\..\PWRD' "$(printf 'P%.0s' $(seq 130))" 'kybd:' 'C:\COM2:' 'lpt3:')
mkdir "$C/BAD/SUB"
for f in 'A+B' 'A,B' 'A;B' 'A=B' 'A[B' 'A]B' '.X' 'PWRD'; do lines A 1 18 >"$C/BAD/$f"; done
i=0
for name in "${bad_names[@]}"; do
  i=$((i + 1))
  printf ' %s' "$name" >"$C/BAD/T$i.TXT"
  bat "INPOS R$i.TXT C:\\TIERSYNC.COM @T$i.TXT <C:\\Y.TXT >O$i.TXT"
done

# Drives, "." and "..": each path names one of three PWRDs, which the list tells apart. D: is
# a second mounted directory whose current directory is D:\DIR; Q: does not exist.
case_dir PATHS
mkdir -p "$C/PATHS/SUB" "$root/d/DIR"
lines S 1 18 >"$C/PATHS/SUB/PWRD"
lines R 1 18 >"$C/PATHS/PWRD"
lines D 1 18 >"$root/d/DIR/PWRD"
path_cases=('SUB\PWRD:S' '.\SUB\.\PWRD:S' 'SUB\..\SUB\PWRD:S' 'sub\x\..\pwrd:S' '\PATHS\SUB\PWRD:S'
  'C:\PATHS\SUB\PWRD:S' 'c:sub\pwrd:S' '..\PATHS\SUB\PWRD:S' 'SUB\..\PWRD:R' 'C:PWRD:R' 'PWRD\.:R'
  'D:PWRD:D' 'd:..\dir\pwrd:D' 'D:\DIR\PWRD:D' 'D:/DIR/PWRD:D' 'Q:\PWRD:-' 'Q:PWRD:-')
bat 'cd D:\DIR'
i=0
for entry in "${path_cases[@]}"; do
  i=$((i + 1))
  bat 'if exist LEVELLIM.LST del LEVELLIM.LST' "C:\\TIERSYNC.COM ${entry%:*} <C:\\Y.TXT >O$i.TXT"
  bat "if exist LEVELLIM.LST copy LEVELLIM.LST L$i.TXT >NUL"
done

# The same-file guard compares full paths, as DOS shapes their parts: every spelling of the
# list, 8.3 overlong ones included, leaves it as it was; a list of the same name in another
# directory is another file. (DOSBox departure: it drops blanks from a name, so LEVEL LIM.LST
# opens the list there; the guard drops them too.)
case_dir SAME
mkdir -p "$C/SAME/SUB"
printf 'old\r\n' >"$C/SAME/LEVELLIM.LST"
lines B 1 18 >"$C/SAME/SUB/LEVELLIM.LST"
same_names=('LEVELLIM.LST' 'levellim.lst' '.\LEVELLIM.LST' 'C:\SAME\LEVELLIM.LST' 'c:levellim.lst'
  '\SAME\LEVELLIM.LST' 'SUB\..\LEVELLIM.LST' '..\SAME\LEVELLIM.LST' 'LEVELLIMIT.LST'
  'levellim.lstx' 'C:\SAME\.\levellimits.lst' 'LEVEL LIM.LST' 'levellim.l st')
i=0
for name in "${same_names[@]}"; do
  i=$((i + 1))
  bat "C:\\TIERSYNC.COM $name <C:\\Y.TXT >O$i.TXT" "copy LEVELLIM.LST L$i.TXT >NUL"
done
bat 'C:\TIERSYNC.COM SUB\LEVELLIM.LST <C:\Y.TXT >OTHER.TXT'
# A folder written with an empty extension (NOEXTDIR.) is the folder itself, overlong or with
# blanks after the dot too; the list there holds 60 lines, which would convert.
case_dir NOEXTDIR
lines L 1 60 >"$C/NOEXTDIR/LEVELLIM.LST"
noext_names=('..\NOEXTDIR.\LEVELLIM.LST' '\NOEXTDIR.\LEVELLIM.LST' 'C:\NOEXTDIR.\.\levellim.lst'
  '..\NOEXTDIRXX.\LEVELLIM.LST' '.\..\NOEXTDIR. \LEVELLIM.LST' 'c:..\noextdir.\levellim.lst')
i=0
for name in "${noext_names[@]}"; do
  i=$((i + 1))
  bat "C:\\TIERSYNC.COM $name <C:\\Y.TXT >O$i.TXT" "copy LEVELLIM.LST L$i.TXT >NUL"
done

# Critical errors through I24.COM (DOSBox never raises INT 24h itself). A write-protect error
# at the cut of the conversion's closing: the error, the list as it was, the disk reset, and
# the Ctrl-Break flag off while it ran and on again after. Then every row of the device-error
# table, met by the ending's write-out after an input past end, through the last-resort
# report on the screen; and a critical error before the trap is armed, in the redirected
# prompt. I24.COM arms itself before the tool, so nothing else may write a file in between.
case_dir CRIT
cp "$C/PWRD18" "$C/PWRD24" "$C/CRIT/"
printf 'old\r\n' >"$C/CRIT/LEVELLIM.LST"
bat 'PROBE BREAK 1' 'I24 00 3F' 'C:\TIERSYNC.COM PWRD18 <C:\Y.TXT' 'SCRDUMP CUT.SCR'
bat 'PROBE STATE CUT.TXT' 'I24 REPORT CUTI.TXT' 'copy LEVELLIM.LST CUT.LST >NUL' 'PROBE BREAK 0'
crit_cases=('00 3F:Permission denied' '0D 3F:Permission denied' '0E 3F:Permission denied'
  '01 3F:Device unavailable' '09 3F:Out of paper' '0A 3F:Device fault' '02 3F:Disk not ready'
  '07 3F:Disk-media error' '0C 3F:Device I/O error' '02 B8:Device timeout'
  '0C B8:Device I/O error' '09 B8:Out of paper' '00 31:Permission denied')
i=0
for entry in "${crit_cases[@]}"; do
  i=$((i + 1))
  mkdir -p "$C/CRIT/T$i"
  bat "cd T$i" "I24 ${entry%%:*} 1" 'C:\TIERSYNC.COM ..\PWRD24 <C:\Y.TXT' "SCRDUMP ..\\T$i.SCR"
  bat "I24 REPORT ..\\T$i.TXT" 'cd ..'
done
# A write-protect error at the cut of the ending's closing: the report names the cut's own
# call, the zero-byte write.
mkdir -p "$C/CRIT/T0"
bat 'cd T0' 'I24 00 3F 0' 'C:\TIERSYNC.COM ..\PWRD24 <C:\Y.TXT' 'SCRDUMP ..\CUTEND.SCR' 'cd ..'
bat 'I24 00 3F' 'C:\TIERSYNC.COM PWRD18 <C:\Y.TXT >UNARMED.OUT' 'I24 REPORT UNARMED.TXT'
bat 'PROBE STATE SEGMENT.TXT'
# A write-protect error at the cut before the loop's first block: the error, and the old list
# as it was, with no block of the new one over it.
mkdir -p "$C/CRIT/LOOP"
lines A 1 720 >"$C/CRIT/LOOP/PWRD"
printf 'old\r\n' >"$C/CRIT/LOOP/LEVELLIM.LST"
bat 'cd LOOP' 'I24 00 3F' 'C:\TIERSYNC.COM PWRD <C:\Y.TXT' 'SCRDUMP ..\LOOPCUT.SCR' 'cd ..'

# A full disk in the loop: the list on a FAT image (DOSBox's directory mounts never fill). The
# list is new there: DOSBox's zero-byte write does not cut a file on a FAT image, so an old
# list would keep its tail. (A read-only list cannot be shown at all: DOSBox's FAT driver
# ignores the attribute, and its directory mounts, run as root here, the file's mode.)
mount_d=$("$here/make-image.sh" -d E -l 20 "$root/e.img" 160) || exit 1
mmd -i "$root/e.img" ::FULL
: >"$C/BIG"
for r in $(seq 1 2000); do lines F 1 18 >>"$C/BIG"; done
bat 'cd \' 'e:' 'cd \FULL' 'C:\TIERSYNC.COM C:\BIG <C:\Y.TXT >C:\FULL.OUT' 'c:'
bat 'echo end>END.TXT'

started=$(date +%s%N)
"$here/dosbox-run.sh" -t 60 -x "mount d $root/d" -x "$mount_d" "$C"
rc=$?
awk -v ns=$(($(date +%s%N) - started)) 'BEGIN { printf "one DOSBox start for the batch: %.2f s\n", ns / 1e9 }'
MAIN=$C

# --- the ending's write-out on a full disk, one start each: one FAT image a start -------------
# 2 KB free, one cluster of a 160 KB image: the loop's four blocks fill it, then 120 lines'
# last 112 bytes and an input past end leave the write-out without room. (DOSBox departure: a
# write to a file that holds no cluster yet on a full image reports every byte written and
# puts them over the root directory, so the write-out must meet the full disk after the
# file's first blocks.)
fill_pwrd() {
  : >"$1"
  for r in $(seq 1 120); do lines F 1 18 >>"$1"; done
  lines F 1 3 >>"$1"
}
# On the console: the report on the screen, then the key wait: TIMEKEY's keys come a second
# later, after the pause and the flush, which throws away the key typed before.
new_start w1
fill_pwrd "$C/PWRD58"
mount_w1=$("$here/make-image.sh" -d E -l 2 "$root/w1.img" 160) || exit 1
bat 'KEYS 15:79 1E:61' 'TIMEKEY 12 31:4E 10:51' 'e:' 'C:\TIERSYNC.COM C:\PWRD58' 'c:'
bat 'SCRDUMP W.SCR' 'PROBE KEY WK.TXT 1' 'PROBE STATE W.TXT' 'echo end>END.TXT'
"$here/dosbox-run.sh" -t 60 -x "$mount_w1" "$C"
rc_w1=$?
W1=$C
# Redirected output: the report goes there, and no key is awaited or thrown away.
new_start w2
fill_pwrd "$C/PWRD58"
mount_w2=$("$here/make-image.sh" -d E -l 2 "$root/w2.img" 160) || exit 1
bat 'KEYS 1E:61' 'e:' 'C:\TIERSYNC.COM C:\PWRD58 <C:\Y.TXT >C:\W.OUT' 'c:'
bat 'PROBE KEY WK.TXT 1' 'PROBE STATE W.TXT' 'echo end>END.TXT'
"$here/dosbox-run.sh" -t 60 -x "$mount_w2" "$C"
rc_w2=$?
W2=$C

# --- the upper halves of the 32-bit registers, lost across BIOS and DOS calls: one start -------
# UPPER.COM chains INT 10h, 16h or 21h and changes one register's upper half after each call.
# Each run must end as a run without the hook: Done!, the list, the cursor in its old shape.
# (A tool that kept a pointer in such a register could hang here: the start is bounded.)
new_start u
upper_cases=('10 EAX' '10 EBX' '10 ECX' '10 EDX' '10 ESI' '16 EAX' '16 EBX' '16 ECX' '16 EDX'
  '16 ESI' '16 EDI' '21 EAX' '21 EBX' '21 ECX' '21 EDX' '21 ESI' '21 EDI' '10 EDI')
cp "$C/PWRD18" "$C/PWRD"
i=0
for entry in "${upper_cases[@]}"; do
  i=$((i + 1))
  bat 'PROBE SHAPE 03 05' 'KEYS 15:79' "UPPER $entry" 'C:\TIERSYNC.COM PWRD' "UPPER ${entry%% *} OFF"
  bat "SCRDUMP U$i.SCR" "copy LEVELLIM.LST U$i.LST >NUL" 'del LEVELLIM.LST'
done
bat 'echo end>END.TXT'
"$here/dosbox-run.sh" -t 60 "$C"
rc_u=$?
U=$C

# --- judging -----------------------------------------------------------------------------
# want_screen MODE COLS ROWS CROW CCOL SHAPE [ROW|TEXT|ATTR]...: SCRDUMP's lines for a screen
# blank in 07 but for the rows given (from 1), each TEXT in ATTR; the cursor at CROW, CCOL
# (from 1), SHAPE "ss ee".
want_screen() {
  local mode=$1 cols=$2 rows=$3 crow=$4 ccol=$5 shape=$6 r row text attr a i
  shift 6
  local -A texts=() attrs=()
  for row in "$@"; do  # ROW|TEXT|ATTR
    r=${row%%|*}
    row=${row#*|}
    texts[$r]=${row%|*}
    attrs[$r]=${row##*|}
  done
  printf 'MODE %s COLUMNS %d ROWS %d PAGE 0\n' "$mode" "$cols" "$rows"
  printf 'CURSOR %02X %02X SHAPE %s\n' $((crow - 1)) $((ccol - 1)) "$shape"
  for ((r = 1; r <= rows; r++)); do printf 'T%-*s\n' "$cols" "${texts[$r]-}"; done
  for ((r = 1; r <= rows; r++)); do
    text=${texts[$r]-}
    attr=${attrs[$r]-07}
    a=
    for ((i = 0; i < cols; i++)); do
      if [ $i -lt ${#text} ]; then a+=$attr; else a+=07; fi
    done
    echo "A$a"
  done
}
expect_screen() {  # FILE, then want_screen's arguments
  local file=$1
  shift
  if [ ! -e "$file" ]; then fail "${file#"$root"/} missing"; return 1; fi
  if ! diff <(want_screen "$@") <(tr -d '\r' <"$file") >"$root/screen.diff"; then
    fail "${file#"$root"/} differs"
    head -12 "$root/screen.diff" | sed 's/^/    /'
    return 1
  fi
}
usage_rows() {  # ATTR: the usage lines on rows 1 to 7 of an 80-column screen
  local i
  for i in 0 1 2 3 4 5 6; do echo "$((i + 1))|${USAGE_LINES[$i]}|$1"; done
}
mapfile -t usage80 < <(usage_rows 09)

cd "$MAIN" || exit 1
begin "the main batch ran to its end within the time bound"
[ "$rc" = 0 ] && [ -e END.TXT ] && pass || fail "dosbox-run.sh gave $rc"

begin "DOS 1.x: the tool ends at once, silently: no clear, no output, no list"
expect_screen VER/V1.SCR 03 80 25 2 1 '06 07' '1|MARK|07' && expect_lines VER/V1.OUT && expect_absent VER/V1.LST && pass

begin "DOS 2.00: \"Requires DOS 2.10 or later\", the screen not cleared, no list"
expect_screen VER/V2.SCR 03 80 25 3 1 '06 07' '1|MARK|07' '2|Requires DOS 2.10 or later|07' &&
  expect_lines VER/V2.OUT 'Requires DOS 2.10 or later' && expect_absent VER/V2.LST && pass

begin "DOS 2.10 runs the tool; a missing PWRD there gives the error message"
expect_lines VER/V3.OUT "$PROMPT_LINE" "$WORKING_LINE" "$DONE_LINE" && expect_lines VER/LEVELLIM.LST "A2${B12}A6" &&
  expect_lines VER/V4.OUT "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" && pass

begin "usage end: seven light-blue lines over the old screen, cursor on row 8 in its old shape"
expect_screen SCR/USAGE.SCR 03 80 25 8 1 '03 05' "${usage80[@]}" && pass

begin "done end: the prompt, Working and Done! in light grey, cursor on row 4"
expect_screen SCR/DONE.SCR 03 80 25 4 1 '03 05' "1|$PROMPT_LINE|07" "2|$WORKING_LINE|07" "3|$DONE_LINE|07" &&
  expect_lines SCR/DONE.LST "A2${B12}A6" && pass

begin "error end: an empty row, then the error message; cursor on row 5"
expect_screen SCR/ERROR.SCR 03 80 25 5 1 '03 05' "1|$PROMPT_LINE|07" "2|$WORKING_LINE|07" "4|$ERROR_LINE|07" && pass

begin "input past end after 24 fields: the same error screen, two lines on disk"
expect_screen SCR/INPAST.SCR 03 80 25 5 1 '03 05' "1|$PROMPT_LINE|07" "2|$WORKING_LINE|07" "4|$ERROR_LINE|07" &&
  expect_lines SCR/LEVELLIM.LST "A2${B12}A6" "A20${B12}A24" && pass

begin "end of redirected input: only the prompt, cursor on row 2"
expect_screen SCR/NOINPUT.SCR 03 80 25 2 1 '03 05' "1|$PROMPT_LINE|07" && pass

begin "redirected output: the screen cleared and blank, the lines in the file"
expect_screen SCR/REDIR.SCR 03 80 25 1 1 '03 05' && expect_lines SCR/REDIR.OUT "$PROMPT_LINE" "$WORKING_LINE" "$DONE_LINE" && pass

begin "the Ctrl-Break flag is restored at every end: on before, on after; off before, off after"
ok=1
for n in USAGE DONE ERROR NOINPUT; do [ "$(line_of SCR/$n.TXT SEGMENT | awk '{print $4}')" = 1 ] || ok=0; done
for n in REDIR INPAST; do [ "$(line_of SCR/$n.TXT SEGMENT | awk '{print $4}')" = 0 ] || ok=0; done
[ $ok = 1 ] && pass || fail "$(cat SCR/*.TXT | tr -d '\r' | tr '\n' ' ')"

begin "standard input closed: the prompt, then the end; standard output closed: no list, a blank screen"
expect_lines CLOSED/IN0.OUT "$PROMPT_LINE" && [ "$(line_of CLOSED/R0.TXT EXIT)" = 'EXIT 00 POS FFFFFFFF' ] &&
  expect_absent CLOSED/L0.LST && expect_screen CLOSED/OUT1.SCR 03 80 25 1 1 '03 05' &&
  [ "$(line_of CLOSED/R1.TXT EXIT | cut -c1-7)" = 'EXIT 00' ] && expect_absent CLOSED/LEVELLIM.LST && pass

begin "40 columns: the long usage lines take two rows; line 5's last blank goes alone"
expect_screen MODES/COL40.SCR 01 40 25 10 1 '03 05' "1|${USAGE_LINES[0]}|09" "2|${USAGE_LINES[1]}|09" \
  "3|${USAGE_LINES[2]}|09" "5|${USAGE_LINES[4]:0:40}|09" '6| |09' "7|${USAGE_LINES[5]:0:40}|09" \
  "8|${USAGE_LINES[5]:40}|09" && pass

begin "50 rows: learnt from the BIOS data area, all 50 cleared, the bottom row too"
mapfile -t rows50 < <(usage_rows 09)
expect_screen MODES/ROW50.SCR 03 80 50 8 1 '03 05' "${rows50[@]}" && pass

begin "a graphics mode (12h) gives way to 80 x 25 colour text at the first screen operation"
[ "$(line_of MODES/GR12.SCR MODE)" = "MODE 03 COLUMNS 80 ROWS 25 PAGE 0" ] &&
  [ "$(tr -d '\r' <MODES/GR12.SCR | sed -n 3p)" = "T${USAGE_LINES[0]}$(printf '%*s' $((80 - ${#USAGE_LINES[0]})) '')" ] &&
  pass || fail "$(head -3 MODES/GR12.SCR | tr -d '\r' | tr '\n' '/')"

begin "text modes set keeping the memory (83h, 81h, 87h) and of 132 columns (55h, 54h) stay"
ok=1
for entry in "${text_modes[@]}"; do
  read -r mode cols rows <<<"${entry#*:}"
  if [ "$cols" = 40 ]; then
    want=("1|${USAGE_LINES[0]}|09" "2|${USAGE_LINES[1]}|09" "3|${USAGE_LINES[2]}|09" "5|${USAGE_LINES[4]:0:40}|09" '6| |09'
      "7|${USAGE_LINES[5]:0:40}|09" "8|${USAGE_LINES[5]:40}|09")
    crow=10
  else
    mapfile -t want < <(usage_rows 09)
    crow=8
  fi
  expect_screen "MODES/T$mode.SCR" "$mode" "$cols" "$rows" "$crow" 1 '03 05' "${want[@]}" ||
    { ok=0; head -2 "MODES/T$mode.SCR" 2>/dev/null | tr -d '\r' | sed 's/^/    /'; }
done
[ $ok = 1 ] && pass

begin "monochrome graphics (0Fh) gives way to monochrome text (07h)"
[ "$(line_of MODES/GR0F.SCR MODE)" = "MODE 07 COLUMNS 80 ROWS 25 PAGE 0" ] &&
  [ "$(tr -d '\r' <MODES/GR0F.SCR | sed -n 3p | cut -c1-30)" = "T${USAGE_LINES[0]}" ] &&
  pass || fail "$(head -3 MODES/GR0F.SCR | tr -d '\r' | tr '\n' '/')"

# The offset of the stub's memory test, as the ELF file's symbols show it.
memory_site=$(nm "$build/TIERSYNC.ELF" | awk '$3 == "dos_memory_test" { print toupper(substr($1, 5)) }')
low_report="Out of memory${REPORT_AT}[0-9A-F]{4}:${memory_site:-none}"
begin "too little memory: the out-of-memory report, redirected, no list"
tr -d '\r' <LOWMEM/LOW.OUT 2>/dev/null | grep -A1 -x '' | grep -Eqx "$low_report" &&
  ! grep -q 'Not enough' LOWMEM/LOW.OUT && expect_absent LOWMEM/LEVELLIM.LST && pass ||
  fail "$(tr -d '\r' <LOWMEM/LOW.OUT 2>/dev/null | tr '\n' '/')"
begin "too little memory on the console: the report, then the key wait; the Ctrl-Break flag kept"
scr=$(tr -d '\r' <LOWMEM/LOW.SCR 2>/dev/null | grep '^T' | sed 's/^T//; s/ *$//')
grep -Eqx "$low_report" <<<"$scr" && grep -qx 'Hit any key to return to system' <<<"$scr" &&
  expect_lines LOWMEM/LOWK.TXT 'KEY 1051' 'LEFT 0' &&
  [ "$(line_of LOWMEM/LOWC.TXT SEGMENT | awk '{print $4}')" = "$(line_of LOWMEM/LOWR.TXT SEGMENT | awk '{print $4}')" ] &&
  pass || fail "$(grep -E 'memory|Hit' <<<"$scr" | tr '\n' '/')"

begin "keys without a character never answer; n does, and the key after it stays"
expect_lines KEYS/K1.LST "A2${B12}30" && expect_lines KEYS/K1.TXT 'KEY 1579' 'LEFT 0' && pass

begin "Ctrl-C and Ctrl-Break waiting in the buffer during the conversion: Done!, both keys kept"
expect_lines KEYS/K2.LST "A2${B12}A6" && expect_lines KEYS/K2.TXT 'KEY 2E03' 'KEY 0000' 'LEFT 0' &&
  [ "$(tr -d '\r' <KEYS/K2.SCR | sed -n 5p | cut -c1-6)" = 'TDone!' ] && pass

begin "every bad name of the DOS resolution: the error, no list, exit code 0"
ok=1
for i in $(seq 1 ${#bad_names[@]}); do
  if ! cmp -s "BAD/O$i.TXT" <(printf '%s\r\n' "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE") ||
    [ "$(line_of "BAD/R$i.TXT" EXIT)" != 'EXIT 00 POS 00000001' ]; then
    ok=0
    echo "    ${bad_names[$i - 1]}: $(tr -d '\r' <"BAD/O$i.TXT" 2>/dev/null | tail -1) / $(cat "BAD/R$i.TXT" 2>/dev/null)"
  fi
done
[ $ok = 1 ] && expect_absent BAD/LEVELLIM.LST && pass || { [ $ok = 1 ] || fail "some names were not refused"; }

begin "drive letters, . and ..: each path reads its PWRD; a missing drive fails"
ok=1
i=0
for entry in "${path_cases[@]}"; do
  i=$((i + 1))
  which=${entry##*:}
  if [ "$which" = - ]; then
    cmp -s PATHS/O$i.TXT <(printf '%s\r\n' "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE") && [ ! -e PATHS/L$i.TXT ] ||
      { ok=0; echo "    ${entry%:*}: not refused"; }
  else
    cmp -s PATHS/L$i.TXT <(printf '%s2%s%s6\r\n' "$which" "$B12" "$which") ||
      { ok=0; echo "    ${entry%:*}: $(tr -d '\r' <PATHS/O$i.TXT 2>/dev/null | tail -1) / $(cat PATHS/L$i.TXT 2>/dev/null)"; }
  fi
done
[ $ok = 1 ] && pass || fail "some paths read the wrong PWRD"

begin "same file by full path, 8.3 overlong spellings too: the error, the list unchanged"
ok=1
for i in $(seq 1 ${#same_names[@]}); do
  cmp -s "SAME/O$i.TXT" <(printf '%s\r\n' "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE") &&
    cmp -s "SAME/L$i.TXT" <(printf 'old\r\n') || { ok=0; echo "    ${same_names[$i - 1]}"; }
done
[ $ok = 1 ] && pass || fail "some spellings were not caught"

begin "a folder with an empty extension (NOEXTDIR.\\LEVELLIM.LST): the error, the list unchanged"
ok=1
for i in $(seq 1 ${#noext_names[@]}); do
  cmp -s "NOEXTDIR/O$i.TXT" <(printf '%s\r\n' "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE") &&
    cmp -s "NOEXTDIR/L$i.TXT" <(lines L 1 60) || { ok=0; echo "    ${noext_names[$i - 1]}"; }
done
[ $ok = 1 ] && pass || fail "some spellings were not caught"

begin "a list of the same name in another directory is another file"
expect_lines SAME/OTHER.TXT "$PROMPT_LINE" "$WORKING_LINE" "$DONE_LINE" && expect_lines SAME/LEVELLIM.LST "B2${B12}B6" && pass

begin "write-protect error at the closing's cut: the error, the list as it was, a disk reset"
expect_screen CRIT/CUT.SCR 03 80 25 5 1 '06 07' "1|$PROMPT_LINE|07" "2|$WORKING_LINE|07" "4|$ERROR_LINE|07" &&
  expect_lines CRIT/CUT.LST 'old' &&
  [ "$(line_of CRIT/CUTI.TXT RAISED)" = 'RAISED 1 ANSWER 03 BREAK 00 RESETS 1' ] &&
  [ "$(line_of CRIT/CUT.TXT SEGMENT | awk '{print $4}')" = 1 ] && pass ||
  fail "$(line_of CRIT/CUTI.TXT RAISED) / $(line_of CRIT/CUT.TXT SEGMENT)"

# The offset of the INT 21h in the host's write call.
write_site=$(dos_call_site "$build/TIERSYNC.ELF" _ZN3dos5write)
segment=$(line_of CRIT/SEGMENT.TXT SEGMENT | awk '{print $2}')
begin "every device error of the table, in the ending's write-out: the report names its kind"
# I24's counts run on from the cut's case: one raise each, and a disk reset after each
# write-protect error. Flags 31h allow no fail: the handler answers ignore.
ok=1
i=0
raised=1
resets=1
for entry in "${crit_cases[@]}"; do
  i=$((i + 1))
  raised=$((raised + 1))
  [ "${entry:0:2}" = 00 ] && resets=$((resets + 1))
  answer=03
  [ "${entry:3:2}" = 31 ] && answer=00
  # The report starts on row 6; a line of 80 bytes or more goes on on row 7.
  row=$(tr -d '\r' <CRIT/T$i.SCR 2>/dev/null | sed -n 8p)
  [ "${row: -1}" != ' ' ] && row+=$(tr -d '\r' <CRIT/T$i.SCR | sed -n 9p | cut -c2-)
  row=$(echo "$row" | sed 's/ *$//')
  if [ "$row" != "T${entry#*:}$REPORT_AT$segment:$write_site" ] ||
    [ "$(line_of CRIT/T$i.TXT RAISED)" != "RAISED $raised ANSWER $answer BREAK 00 RESETS $resets" ]; then
    ok=0
    echo "    ${entry}: $row / $(line_of CRIT/T$i.TXT RAISED)"
  fi
done
[ $ok = 1 ] && [ -n "$write_site" ] && pass || fail "reports differ (write at $segment:$write_site)"

begin "a write-protect error at the ending's cut: the report names the cut's call"
row=$(tr -d '\r' <CRIT/CUTEND.SCR 2>/dev/null | sed -n 8p)
row+=$(tr -d '\r' <CRIT/CUTEND.SCR 2>/dev/null | sed -n 9p | cut -c2- | sed 's/ *$//')
[ "$row" = "TPermission denied$REPORT_AT$segment:$write_site" ] && pass || fail "$row"

begin "a write-protect error at the cut before the first block: the error, the old list"
expect_screen CRIT/LOOPCUT.SCR 03 80 25 5 1 '06 07' "1|$PROMPT_LINE|07" "2|$WORKING_LINE|07" "4|$ERROR_LINE|07" &&
  expect_lines CRIT/LOOP/LEVELLIM.LST 'old' && pass

begin "a critical error before the trap is armed: the report in the redirected output"
expect_lines CRIT/UNARMED.OUT '' "Permission denied$REPORT_AT$segment:$write_site" && pass

begin "the disk fills in the loop: the error; the list holds whole blocks of the lines"
# DOSBox departure: a write that starts on a full FAT image returns 0 bytes, as DOS does, but
# makes the file one byte longer than the clusters it holds.
mcopy -n -i "$root/e.img" ::FULL/LEVELLIM.LST "$root/full.lst" 2>/dev/null
size=$(stat -c %s "$root/full.lst" 2>/dev/null || echo 0)
whole=$((size / 512 * 512))
want_sum=$(for _ in $(seq 1 2000); do printf 'F2%sF6\r\n' "$B12"; done | head -c "$whole" | md5sum)
expect_lines FULL.OUT "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" &&
  [ "$whole" -gt 0 ] && [ $((size - whole)) -le 1 ] &&
  [ "$(head -c "$whole" "$root/full.lst" | md5sum)" = "$want_sum" ] && pass ||
  fail "list of $size bytes"

# whole_blocks IMAGE BYTES: the image's LEVELLIM.LST holds BYTES of lines "F2 ... F6" (and,
# DOSBox's departure, perhaps the one byte more that a write on the full image adds).
whole_blocks() {
  local size
  mcopy -n -i "$1" ::LEVELLIM.LST "$root/w.lst" 2>/dev/null
  size=$(stat -c %s "$root/w.lst" 2>/dev/null || echo 0)
  if [ "$size" -lt "$2" ] || [ "$size" -gt $(($2 + 1)) ] ||
    ! cmp -s <(head -c "$2" "$root/w.lst") <(for r in $(seq 1 120); do printf 'F2%sF6\r\n' "$B12"; done | head -c "$2"); then
    fail "the list holds $size bytes, not the first $2 of the lines"
    return 1
  fi
}

begin "full disk at the ending's write-out, on the console: the report, then the key wait"
cd "$W1" || exit 1
w_segment=$(line_of W.TXT SEGMENT | awk '{print $2}')
[ "$rc_w1" = 0 ] && [ -e END.TXT ] &&
  expect_screen W.SCR 03 80 25 9 1 '06 07' "1|$PROMPT_LINE|07" "2|$WORKING_LINE|07" "4|$ERROR_LINE|07" \
    "6|Disk full$REPORT_AT$w_segment:$write_site|07" '8|Hit any key to return to system|07' &&
  expect_lines WK.TXT 'KEY 1051' 'LEFT 0' && whole_blocks "$root/w1.img" 2048 && pass

begin "full disk at the ending's write-out, redirected: the report there, no key awaited"
cd "$W2" || exit 1
w_segment=$(line_of W.TXT SEGMENT | awk '{print $2}')
[ "$rc_w2" = 0 ] && [ -e END.TXT ] &&
  expect_lines W.OUT "$PROMPT_LINE" "$WORKING_LINE" '' "$ERROR_LINE" '' "Disk full$REPORT_AT$w_segment:$write_site" &&
  expect_lines WK.TXT 'KEY 1E61' 'LEFT 0' && whole_blocks "$root/w2.img" 2048 && pass

begin "upper halves of EAX to EDI changed across INT 10h, 16h and 21h: every run as without"
cd "$U" || exit 1
ok=1
[ "$rc_u" = 0 ] && [ -e END.TXT ] || { ok=0; echo "    the batch did not end (dosbox-run.sh gave $rc_u)"; }
i=0
for entry in "${upper_cases[@]}"; do
  i=$((i + 1))
  if ! expect_screen U$i.SCR 03 80 25 4 1 '03 05' "1|$PROMPT_LINE|07" "2|$WORKING_LINE|07" "3|$DONE_LINE|07" >/dev/null ||
    ! cmp -s U$i.LST <(printf 'A2%sA6\r\n' "$B12") 2>/dev/null; then
    ok=0
    echo "    INT $entry: $(sed -n 2p U$i.SCR 2>/dev/null | tr -d '\r') / $(tr -d '\r' 2>/dev/null <U$i.LST | head -1)"
  fi
done
[ $ok = 1 ] && pass || fail "some runs changed"

finish
