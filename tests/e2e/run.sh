#!/usr/bin/env bash
# End-to-end cases: the built tool with redirected input and output in scratch directories.
. "$(dirname "$0")/lib.sh"
T() { "$TOOL" "$@"; }
# shellcheck disable=SC2034  # SEP and DEVICES are for shared_cases.sh
SEP=/
full_path() { echo "$PWD/$1"; }
# /dev/tty is refused by its name alone: a run with no terminal cannot even open it.
# shellcheck disable=SC2034
DEVICES="/dev/zero /dev/null /dev/tty /dev/urandom"

. "$(dirname "$0")/shared_cases.sh"

# A block device is a device as a character device is: PWRD is never one. Made here with
# mknod (a loop device's numbers, with no file behind it), so root only.
if [ "$(id -u)" -eq 0 ] && mknod "$ROOT/block" b 7 250 2>/dev/null; then
  begin "a block device as PWRD: the error, no list"
  printf 'y' | T "$ROOT/block" >out
  expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass
else
  echo "SKIPPED  a block device as PWRD: needs root and mknod"
fi

# The cases below are this host's own. Each host finds a mixed-case name its own way (here the
# tool's case search), and DOS names hold no blanks.
begin "mixed-case path is found; two words name one path"
mkdir -p Pcb/Main
lines A 1 18 >Pcb/Main/Pwrd
lines B 1 18 >'pwrd extra'
printf 'y' | T pcb/main/PWRD >out1
cp LEVELLIM.LST first
printf 'y' | T pwrd extra >out2
expect_file out1 "$PROMPT$WORKING$DONE" && expect_file first "A2${B12}A6\r\n" &&
  expect_file out2 "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "B2${B12}B6\r\n" && pass

# Windows's file system drops the blanks that end a name (windows.sh), and so does DOSBox.
begin "trailing blanks stay in the path"
lines A 1 18 >PWRD
printf 'y' | T "PWRD  " >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass

begin "a pipe is read like a file"
printf 'y' | T <(lines P 1 18) >out
expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "P2${B12}P6\r\n" && pass

begin "list is /dev/full: the error, no hang"
lines A 1 18 >PWRD
ln -s /dev/full LEVELLIM.LST
printf 'y' | timeout 10 "$TOOL" PWRD >out; st=$?
expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR" && pass

begin "list is /dev/null: Done!"
lines A 1 18 >PWRD
ln -s /dev/null LEVELLIM.LST
printf 'y' | T PWRD >out
expect_file out "$PROMPT$WORKING$DONE" && pass

begin "list is a FIFO with no reader: the error, no hang"
lines A 1 18 >PWRD
mkfifo LEVELLIM.LST
printf 'y' | timeout 10 "$TOOL" PWRD >out; st=$?
expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR" && pass

begin "a read error in PWRD: the error, the old list emptied"
printf 'old' >LEVELLIM.LST
printf 'y' | T /proc/self/mem >out  # reading at offset 0 there fails with EIO
expect_file out "$PROMPT$WORKING$ERROR" && expect_file LEVELLIM.LST '' && pass

begin "PWRD/ names a directory: the error, no list"
lines A 1 18 >PWRD
mkdir Dir
printf 'y' | T PWRD/ >out1
printf 'y' | T dir/ >out2
expect_file out1 "$PROMPT$WORKING$ERROR" && expect_file out2 "$PROMPT$WORKING$ERROR" &&
  expect_absent LEVELLIM.LST && pass

# The kernel follows ".." from where the link leads, as every other program's opening does.
begin "'..' after a linked directory: the link target's parent"
mkdir -p real/inner
lines A 1 18 >real/PWRD
lines B 1 18 >PWRD
ln -s real/inner l
printf 'y' | T l/../pwrd >out
expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "A2${B12}A6\r\n" && pass

# The list's own name in the current directory, in any letter case, is the list, whatever the
# file system's identities say: on a FAT file system through FUSE each spelling has an inode
# number of its own. Here the spellings are two files, so only the name tells.
begin "PWRD by the list's name in another letter case: the error, both files unchanged"
lines A 1 18 >levellim.lst
printf 'old\r\n' >LEVELLIM.LST
printf 'y' | T levellim.lst >out1
printf 'y' | T ./levellim.lst >out2
lines A 1 18 >want
expect_file out1 "$PROMPT$WORKING$ERROR" && expect_file out2 "$PROMPT$WORKING$ERROR" &&
  expect_file LEVELLIM.LST 'old\r\n' && { cmp -s levellim.lst want || fail "PWRD changed"; } &&
  pass

# A record lock (fcntl, lockf), as a file server holds one for its client, is another program's
# hold on the list just as an flock is. The holder runs the tool while it holds the lock.
begin "a record lock of another program on the list: the error, the list untouched"
lines A 1 18 >PWRD
printf 'old\r\n' >LEVELLIM.LST
python3 -c '
import fcntl, os, subprocess, sys
fd = os.open("LEVELLIM.LST", os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX)
with open("out", "wb") as out:
    subprocess.run([sys.argv[1], "PWRD"], input=b"y", stdout=out)' "$TOOL"
expect_file out "$PROMPT$WORKING$ERROR" && expect_file LEVELLIM.LST 'old\r\n' && pass

# Also in windows.sh, not shared: in DOSBox the output is a file that the runner copies out
# afterwards, and pipes do not run there.
begin "redirected output refused before the question: the report, exit 0"
printf 'y' | T PWRD >/dev/full 2>err; st=$?
expect_status $st 0 && expect_absent LEVELLIM.LST && pass

begin "standard output a closed pipe: no death by SIGPIPE, exit 0"
lines A 1 18 >PWRD
# A pipe whose reading end is closed before the tool starts.
python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
p = subprocess.run([sys.argv[1], "PWRD"], input=b"y", stdout=w)
print("status", p.returncode)' "$TOOL" >st
expect_file st 'status 0\n' && expect_absent LEVELLIM.LST && pass

finish
