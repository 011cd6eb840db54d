#!/usr/bin/env bash
# End-to-end cases: the built tool with redirected input and output in scratch directories.
. "$(dirname "$0")/lib.sh"
T="$TOOL"

begin "no argument: the usage lines, 197 bytes"
"$T" </dev/null >out; st=$?
expect_status $st 0 &&
  expect_file out 'Quellgate v1.0 by Tamsrick =)\r\nSyntax: TIERSYNC.EXE PWRDPath\r\nex.: tiersync c:\\pcb\\main\\pwrd\r\n\r\nThis program is used by the Quellgate    \r\nRun this program every time you change the file PWRD !\r\n\r\n' &&
  [ "$(wc -c <out)" -eq 197 ] && expect_absent LEVELLIM.LST && pass

begin "only blanks: the usage lines, no key read"
printf 'y' >in
{ "$T" "   " >out; cat >rest; } <in
expect_file rest 'y' && [ "$(wc -c <out)" -eq 197 ] && expect_absent LEVELLIM.LST && pass

begin "answer y after rejected bytes; the byte after it stays unread"
lines A 1 36 >PWRD
printf 'a\r\nyY' >in
{ "$T" pwrd >out; echo "status $?" >st; cat >rest; } <in
expect_file st 'status 0\n' && expect_file out "$PROMPT$WORKING$DONE" && expect_file rest 'Y' &&
  expect_file LEVELLIM.LST "A2${B12}A6\r\nA20${B12}A24\r\n" && pass

begin "answer N writes 30"
lines A 1 18 >PWRD
printf 'N' | "$T" PWRD >out
expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "A2${B12}30\r\n" && pass

begin "rejected bytes: NUL, Ctrl-Z, high bytes, Esc, Enter"
lines A 1 18 >PWRD
printf '\000\032\331\356\033\r\n x1n' | "$T" PWRD >out
expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "A2${B12}30\r\n" && pass

for src in empty null abc; do
  begin "input ends before an answer ($src): prompt only, no list"
  lines A 1 18 >PWRD
  printf 'old' >keep
  case $src in
    empty) : >in ;;
    abc) printf 'abc' >in ;;
  esac
  if [ $src = null ]; then "$T" PWRD </dev/null >out; else "$T" PWRD <in >out; fi
  st=$?
  expect_status $st 0 && expect_file out "$PROMPT" && expect_absent LEVELLIM.LST && pass
done

begin "missing PWRD: four lines, an old list unchanged"
printf 'old\r\n' >LEVELLIM.LST
printf 'y' | "$T" nothere >out; st=$?
expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR" &&
  expect_file LEVELLIM.LST 'old\r\n' && pass

begin "missing PWRD, no list before: none created"
printf 'y' | "$T" nothere >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass

begin "a TAB as the path is a bad name"
printf 'y' | "$T" "$(printf '\t')" >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass

begin "a directory as the path fails before the list"
mkdir adir
printf 'old' >LEVELLIM.LST
printf 'y' | "$T" adir >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_file LEVELLIM.LST 'old' && pass

begin "24 fields: two lines on disk, then the error"
lines A 1 24 >PWRD
printf 'y' | "$T" PWRD >out
expect_file out "$PROMPT$WORKING$ERROR" &&
  expect_file LEVELLIM.LST "A2${B12}A6\r\nA20${B12}A24\r\n" && pass

begin "failure before the first line empties an old list"
lines A 1 4 >PWRD
printf 'old stuff' >LEVELLIM.LST
printf 'y' | "$T" PWRD >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_file LEVELLIM.LST '' && pass

begin "empty PWRD: an empty list, Done!"
: >PWRD
printf 'old' >LEVELLIM.LST
printf 'y' | "$T" PWRD >out
expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST '' && pass

begin "mixed-case path is found; two words name one path"
mkdir -p Pcb/Main
lines A 1 18 >Pcb/Main/Pwrd
lines B 1 18 >'pwrd extra'
printf 'y' | "$T" pcb/main/PWRD >out1
cp LEVELLIM.LST first
printf 'y' | "$T" pwrd extra >out2
expect_file out1 "$PROMPT$WORKING$DONE" && expect_file first "A2${B12}A6\r\n" &&
  expect_file out2 "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "B2${B12}B6\r\n" && pass

begin "trailing blanks stay in the path"
lines A 1 18 >PWRD
printf 'y' | "$T" "PWRD  " >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass

begin "a pipe is read like a file"
printf 'y' | "$T" <(lines P 1 18) >out
expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "P2${B12}P6\r\n" && pass

begin "same file: the list unchanged, for every spelling"
printf 'old\r\n' >LEVELLIM.LST
mkdir sub
ln -s LEVELLIM.LST LINK
ln LEVELLIM.LST HARD
ok=1
for p in LEVELLIM.LST levellim.lst ./LEVELLIM.LST sub/../levellim.lst "$PWD/levellim.lst" LINK HARD; do
  printf 'y' | "$T" "$p" >out
  expect_file out "$PROMPT$WORKING$ERROR" && expect_file LEVELLIM.LST 'old\r\n' || ok=0
done
[ $ok = 1 ] && pass

begin "more than 512 bytes of output arrive whole"
: >PWRD
: >want
for r in $(seq 1 100); do
  for f in $(seq 1 18); do printf 'R%dF%d\r\n' "$r" "$f" >>PWRD; done
  printf 'R%dF2%sR%dF6\r\n' "$r" "$B12" "$r" >>want
done
printf 'Y' | "$T" PWRD >out
cmp -s LEVELLIM.LST want && pass || fail "list differs from want"

begin "list is /dev/full: the error, no hang"
lines A 1 18 >PWRD
ln -s /dev/full LEVELLIM.LST
printf 'y' | timeout 10 "$T" PWRD >out; st=$?
expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR" && pass

begin "list is /dev/null: Done!"
lines A 1 18 >PWRD
ln -s /dev/null LEVELLIM.LST
printf 'y' | "$T" PWRD >out
expect_file out "$PROMPT$WORKING$DONE" && pass

begin "list is a FIFO with no reader: the error, no hang"
lines A 1 18 >PWRD
mkfifo LEVELLIM.LST
printf 'y' | timeout 10 "$T" PWRD >out; st=$?
expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR" && pass

begin "list is a directory: the error"
lines A 1 18 >PWRD
mkdir LEVELLIM.LST
printf 'y' | "$T" PWRD >out
expect_file out "$PROMPT$WORKING$ERROR" && pass

begin "a read error in PWRD: the error, the old list emptied"
printf 'old' >LEVELLIM.LST
printf 'y' | "$T" /proc/self/mem >out  # reading at offset 0 there fails with EIO
expect_file out "$PROMPT$WORKING$ERROR" && expect_file LEVELLIM.LST '' && pass

begin "redirected output refused before the question: the report, exit 0"
printf 'y' | "$T" PWRD >/dev/full 2>err; st=$?
expect_status $st 0 && expect_absent LEVELLIM.LST && pass

begin "standard output a closed pipe: no death by SIGPIPE, exit 0"
lines A 1 18 >PWRD
# A pipe whose reading end is closed before the tool starts.
python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
p = subprocess.run([sys.argv[1], "PWRD"], input=b"y", stdout=w)
print("status", p.returncode)' "$T" >st
expect_file st 'status 0\n' && expect_absent LEVELLIM.LST && pass

finish
