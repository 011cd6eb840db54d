#!/usr/bin/env bash
# End-to-end cases of the Windows build, run under Wine: the cases of run.sh, limits.sh and
# faults.sh that apply there, with redirected input and output in scratch directories.
# Where the Windows rules differ from the POSIX ones, the case says so; where Wine differs
# from Windows, the comment says which behaviour is Wine's.
# Usage: windows.sh path/to/tiersync.exe path/to/tiersync_probe.exe (TIERSYNC_WINEPREFIX as
# for tools/wine-run.sh). The probe (tests/host/win32/probe.cpp) starts the tool where a case
# needs a launch that a shell cannot make.
. "$(dirname "$0")/lib.sh"
PROBE=$(realpath "$2")
WINE_RUN=$(realpath "$(dirname "$0")/../../tools/wine-run.sh")
command -v wine >/dev/null || { echo "skipped: no wine"; exit 77; }
"$WINE_RUN" || { echo "skipped: the Wine prefix cannot be made"; exit 77; }
T() { "$WINE_RUN" "$TOOL" "$@"; }
# Windows separators; the Unix directories are reached through Wine's Z: drive.
# shellcheck disable=SC2034  # SEP and DEVICES are for shared_cases.sh
SEP='\'
full_path() { echo "Z:$PWD/$1"; }
# The DOS device names, which name a device in every directory. (Wine maps COM1 and AUX to a
# serial device of the Unix host, which may not exist: then the opening fails all the same.)
# shellcheck disable=SC2034
DEVICES="NUL CON AUX COM1 nul.txt"

# Wine rebuilds the command line from the Unix words, quoting a word with blanks or a TAB
# ('a  b' becomes "a  b"); the tool removes the quotes again, as it does on Windows.

. "$(dirname "$0")/shared_cases.sh"

begin "Windows bad names: * ? < > | and a colon past the drive"
lines A 1 18 >PWRD
ok=1
for p in 'PW*RD' 'PWRD?' '<PWRD' 'PWRD>' 'A|B' 'PWRD:S'; do
  printf 'y' | T "$p" >out
  expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST || ok=0
done
[ $ok = 1 ] && pass

# Windows: the tool searches no case; the file system ignores it (here Wine's own lookup on
# the Unix directory behind Z:).
# Also in run.sh with POSIX separators, not shared: DOS names hold no blanks.
begin "mixed-case path is found by the file system; two words name one path"
mkdir -p Pcb/Main
lines A 1 18 >Pcb/Main/Pwrd
lines B 1 18 >'pwrd extra'
printf 'y' | T 'pcb\main\PWRD' >out1
cp LEVELLIM.LST first
printf 'y' | T pwrd extra >out2
expect_file out1 "$PROMPT$WORKING$DONE" && expect_file first "A2${B12}A6\r\n" &&
  expect_file out2 "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "B2${B12}B6\r\n" && pass

# Wine would escape a quote inside a Unix word, so the quotes reach the tool as an operator
# types them only through a batch file, whose line cmd hands on as the raw command line.
begin "quotes are removed from the tail: a quoted path with blanks names the file"
mkdir -p 'My Files'
lines Q 1 18 >'My Files/PWRD'
exe=$(win_path "$TOOL")
printf '@%s "My Files\\PWRD"\r\n@%s My" "Files\\PWRD\r\n' "$exe" "$exe" >run.bat
printf 'yn' | "$WINE_RUN" cmd /c run.bat >out
expect_file out "$PROMPT$WORKING$DONE$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "Q2${B12}30\r\n" && pass

# The program path quoted only in part, as cmd hands it on: the name ends where the C
# runtime's argv[0] ends, at the first blank outside quotes, and the tail is the rest.
begin "a program path quoted in part: the tail after the whole program name"
mkdir -p 'my dir'
cp "$TOOL" 'my dir/tiersync.exe'
lines P 1 18 >pwrd
wdir=$(win_path "$PWD")
printf '@"%s\\my dir"\\tiersync.exe pwrd\r\n@"%s\\my "dir\\tiersync.exe\r\n' "$wdir" "$wdir" >part.bat
printf 'n' | "$WINE_RUN" cmd /c part.bat >out
expect_file out "$PROMPT$WORKING$DONE$USAGE_TEXT" && expect_file LEVELLIM.LST "P2${B12}30\r\n" && pass

# Windows: '\' and '/' both separate, '.' and '..' work, and a drive prefix is valid.
begin "separators, dots and drive prefixes"
mkdir -p pcb/main sub
lines D 1 18 >pcb/main/PWRD
wpath=$(win_path "$PWD")
ok=1
for p in 'pcb/main/PWRD' '.\pcb\.\main\..\main\pwrd' 'sub\..\pcb\main\PWRD' "$wpath\\pcb\\main\\PWRD" \
  "Z:$PWD/pcb/main/pwrd" "$PWD/pcb/main/pwrd"; do
  rm -f LEVELLIM.LST
  printf 'y' | T "$p" >out
  expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "D2${B12}D6\r\n" || ok=0
done
[ $ok = 1 ] && pass

# Windows: the exe declares itself aware of long paths, and \\?\ is the prefix that hands a
# path of any length to the file system. (Wine enforces no 259-character limit, so the long
# paths here work with or without the declaration; the manifest is checked apart.)
begin 'long paths: longPathAware in the manifest, the \\?\ prefix, a path over 259 characters'
long=$(printf 'd%.0s' $(seq 1 120))
mkdir -p "$long/$long"
lines L 1 18 >"$long/$long/PWRD"
ok=1
"$WINE_RUN" "$PROBE" "manifest:$(win_path "$TOOL")" >manifest
tr -d ' \r\n' <manifest | grep -qF '<windowsSettingsxmlns:ws2="http://schemas.microsoft.com/SMI/2016/WindowsSettings"><ws2:longPathAware>true</ws2:longPathAware></windowsSettings>' ||
  { fail "the manifest does not declare longPathAware"; ok=0; }
for p in "\\\\?\\$(win_path "$PWD/$long/$long/PWRD")" "$long\\$long\\PWRD" "$(win_path "$PWD/$long/$long/PWRD")"; do
  rm -f LEVELLIM.LST
  printf 'y' | T "$p" >out
  expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "L2${B12}L6\r\n" || ok=0
done
[ $ok = 1 ] && pass

# Windows: the device prefix \\.\ and the spellings //./ and //?/ open the file as \\?\ does.
begin 'the device prefixes \\.\, //./ and //?/: the file opened, as CreateFileW opens it'
lines V 1 18 >PWRD
ok=1
for p in "\\\\.\\$(win_path "$PWD/PWRD")" "//./Z:$PWD/PWRD" "//?/Z:$PWD/PWRD"; do
  rm -f LEVELLIM.LST
  printf 'y' | T "$p" >out
  expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "V2${B12}V6\r\n" || { ok=0; echo "    $p"; }
done
[ $ok = 1 ] && pass

# Windows: the file system drops the blanks that end a name, so this differs from POSIX,
# where the blanks stay in the name and the opening fails.
begin "trailing blanks: the file system drops them"
lines A 1 18 >PWRD
printf 'y' | T "PWRD  " >out
expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "A2${B12}A6\r\n" && pass

# Windows: a named pipe has no file ID, but it is not a device and can never be the list. A
# server that goes on to its next client writes, flushes, disconnects and closes; the read
# after the data then fails as "pipe not connected", which is the end of the data.
# Each row: case | the probe's serving step | the pipe's name.
while IFS='|' read -r name step pipe; do
  begin "$name"
  lines N 1 36 >served
  printf 'y' | "$WINE_RUN" "$PROBE" "$step:$pipe:served" start end:20000 status -- \
    "$(win_path "$TOOL")" "\\\\.\\pipe\\$pipe" >out
  expect_file out "$PROMPT$WORKING${DONE}status 0\n" &&
    expect_file LEVELLIM.LST "N2${B12}N6\r\nN20${B12}N24\r\n" && pass
done <<ROWS
a named pipe as PWRD converts|serve|tiersync-$$
a named pipe whose server disconnects after the data converts|serve-disconnect|tiersync-d-$$
ROWS

# Windows: a file that another process has mapped into memory cannot be cut (SetEndOfFile
# fails with ERROR_USER_MAPPED_FILE). The cut before the first block fails: the error, and the
# old list whole, with no block of the new one over its first bytes.
begin "a list mapped by another process: the cut fails, the old list stays as it was"
lines M 1 720 >PWRD
head -c 100000 /dev/zero | tr '\0' o >LEVELLIM.LST
cp LEVELLIM.LST old.lst
printf 'y' | "$WINE_RUN" "$PROBE" map:LEVELLIM.LST start end:20000 status -- "$(win_path "$TOOL")" PWRD >out
expect_file out "$PROMPT$WORKING${ERROR}status 0\n" &&
  { cmp -s LEVELLIM.LST old.lst || { fail "the list is not the old one: $(head -c 40 LEVELLIM.LST | od -c | head -2)"; false; }; } && pass

# Also in run.sh, not shared: in DOSBox the output is a file that the runner copies out
# afterwards, and pipes do not run there.
begin "redirected output refused before the question: exit 0, no list"
printf 'y' | T PWRD >/dev/full 2>err; st=$?
expect_status $st 0 && expect_absent LEVELLIM.LST && pass

begin "standard output a closed pipe: exit 0, no list"
lines A 1 18 >PWRD
python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
p = subprocess.run(sys.argv[1:] + ["PWRD"], input=b"y", stdout=w)
print("status", p.returncode)' "$WINE_RUN" "$TOOL" >st
expect_file st 'status 0\n' && expect_absent LEVELLIM.LST && pass

# Windows: the list's sharing mode refuses a second writer while the first run holds it.
# The first run reads PWRD from a FIFO, so it holds the list for as long as the FIFO is open.
begin "a list that another run holds: the second run's error, the first run's list"
mkfifo PWRD
printf 'y' | T PWRD >out.first &
first=$!
exec 7>PWRD  # the first run has opened PWRD once this returns
deadline=$((SECONDS + 20))
while [ ! -e LEVELLIM.LST ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
lines H 1 18 >HELD
printf 'y' | T HELD >out.second
lines F 1 18 >&7
exec 7>&-
wait $first
expect_file out.second "$PROMPT$WORKING$ERROR" && expect_file out.first "$PROMPT$WORKING$DONE" &&
  expect_file LEVELLIM.LST "F2${B12}F6\r\n" && pass

# A full disk: a 4 KiB tmpfs in a private mount namespace, reached as Z:\... The wineserver
# does the file calls, so the namespace needs a wineserver of its own: the directory where
# the prefix's running server listens is hidden there, and the server started inside is
# ended before the namespace goes. (Debian's Wine makes that directory in TMPDIR and names
# it in the prefix's "wineserver" file; upstream's is /tmp/.wine-UID.)
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null &&
  unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs /mnt' 2>/dev/null; then
  prefix=${TIERSYNC_WINEPREFIX:-${TMPDIR:-/tmp}/tiersync-wine-$(id -u)}  # as tools/wine-run.sh
  on_small_disk() {
    local pwrd=$1 filler=$2
    mkdir -p disk
    printf 'y' | unshare -m sh -c '
      if [ -f "$5/wineserver" ]; then server=${TMPDIR:-/tmp}/$(cat "$5/wineserver"); else server=/tmp/.wine-$(id -u); fi
      if [ -d "$server" ]; then mount -t tmpfs -o mode=700 tmpfs "$server" || exit 98; fi
      mount -t tmpfs -o size=4k tmpfs disk || exit 99
      cd disk
      if [ "$4" -gt 0 ]; then head -c "$4" /dev/zero >filler 2>/dev/null; fi
      "$1" "$2" "$3"; echo "status $?" >&2
      cp LEVELLIM.LST ../list 2>/dev/null
      WINEPREFIX="$5" wineserver -k 2>/dev/null
    ' sh "$WINE_RUN" "$TOOL" "$pwrd" "$filler" "$prefix" >out 2>st
  }

  begin "disk fills during the loop: the error, the list holds whole blocks"
  : >"$DIR/PWRD"
  for _ in $(seq 1 400); do lines F 1 18 >>"$DIR/PWRD"; done
  on_small_disk "Z:$DIR/PWRD" 0
  size=$(wc -c <list)
  want=$(for _ in $(seq 1 400); do printf 'F2%sF6\r\n' "$B12"; done | head -c "$size")
  expect_file st 'status 0\n' && expect_file out "$PROMPT$WORKING$ERROR" &&
    [ $((size % 512)) -eq 0 ] && [ "$size" -gt 0 ] && [ "$(cat list)" = "$want" ] && pass ||
    { [ "$VERDICT" = 1 ] || fail "list of $size bytes is not whole blocks of the lines"; }

  begin "disk fills during the ending's write-out: the error, then the Disk full report"
  lines A 1 24 >"$DIR/PWRD"
  on_small_disk "Z:$DIR/PWRD" 4096
  # Windows refuses the write-out (0003:0040). Wine refuses the cut before it (0003:0030):
  # its SetEndOfFile writes a byte past the new end and cuts it off again, also when the
  # length stays 0, and on a full disk that byte finds no room.
  report="\\r\\nDisk full$REPORT_AT"
  if cmp -s out <(printf "$PROMPT$WORKING$ERROR${report}0003:0030\r\n"); then
    echo "    Wine: the cut is refused"
  else
    expect_file out "$PROMPT$WORKING$ERROR${report}0003:0040\r\n"
  fi && expect_file st 'status 0\n' && expect_file list '' && pass
else
  echo "SKIPPED  the disk-full cases: this machine does not allow a private tmpfs mount"
fi

finish
