#!/usr/bin/env bash
# Real faults: a disk that fills (tmpfs of 4 KiB in a private mount namespace), files that
# an ordinary user may not read or write, and refused writes. Needs root; skipped otherwise.
# Not shared: Wine and DOSBox, run as root here, ignore a file's mode and read-only flag, and
# each host fills a disk its own way (windows.sh on a tmpfs under Wine, tool.sh on a FAT image).
. "$(dirname "$0")/lib.sh"
T="$TOOL"
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null || ! command -v setpriv >/dev/null; then
  echo "skipped: needs root, unshare and setpriv"
  exit 77
fi
cp "$T" "$ROOT/tiersync" && chmod 755 "$ROOT/tiersync"
T="$ROOT/tiersync"
NOBODY=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# Runs the tool in a 4 KiB tmpfs mounted on ./disk, with the PWRD path, answer and a filler
# of n bytes put on the disk first. The list is copied out afterwards as ./list.
on_small_disk() {
  local pwrd=$1 answer=$2 filler=$3
  mkdir -p disk
  printf '%s' "$answer" | unshare -m sh -c '
    mount -t tmpfs -o size=4k tmpfs disk || exit 99
    cd disk
    if [ "$3" -gt 0 ]; then head -c "$3" /dev/zero >filler 2>/dev/null; fi
    "$1" "$2"; echo "status $?" >&2
    cp LEVELLIM.LST ../list 2>/dev/null
  ' sh "$T" "$pwrd" "$filler" >out 2>st
}

if unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs /mnt' 2>/dev/null; then
begin "disk fills during the loop: the error, the list holds whole blocks"
: >"$DIR/PWRD"
for _ in $(seq 1 400); do lines F 1 18 >>"$DIR/PWRD"; done
on_small_disk "$DIR/PWRD" y 0
size=$(wc -c <list)
want=$(for _ in $(seq 1 400); do printf 'F2%sF6\r\n' "$B12"; done | head -c "$size")
expect_file st 'status 0\n' && expect_file out "$PROMPT$WORKING$ERROR" &&
  [ $((size % 512)) -eq 0 ] && [ "$size" -gt 0 ] && [ "$(cat list)" = "$want" ] && pass ||
  { [ "$VERDICT" = 1 ] || fail "list of $size bytes is not whole blocks of the lines"; }

begin "disk fills during the ending's write-out: the error, then the Disk full report"
lines A 1 24 >"$DIR/PWRD"
on_small_disk "$DIR/PWRD" y 4096
expect_file st 'status 0\n' &&
  expect_file out "$PROMPT$WORKING$ERROR\r\nDisk full${REPORT_AT}0003:0040\r\n" &&
  expect_file list '' && pass
else
  echo "SKIPPED  the disk-full cases: this machine does not allow a private tmpfs mount"
fi

begin "read-only list keeps its contents"
lines A 1 18 >PWRD
printf 'old\r\n' >LEVELLIM.LST
chmod 444 LEVELLIM.LST
printf 'y' | "${NOBODY[@]}" "$T" PWRD >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_file LEVELLIM.LST 'old\r\n' && pass

begin "unreadable PWRD: the error, no list"
lines A 1 18 >PWRD
chmod 000 PWRD
printf 'y' | "${NOBODY[@]}" "$T" PWRD >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass

begin "unwritable directory: the error, no list"
lines A 1 18 >PWRD
chmod 555 .
printf 'y' | "${NOBODY[@]}" "$T" PWRD >out 2>/dev/null
st=$?
chmod 755 .
expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass

# A link that another user planted in a sticky directory that everyone may write (as /tmp is)
# is not followed, as the kernel's protected_symlinks rule would not follow it: the run ends in
# the error, and nothing is written where the link leads or created where a dangling one does.
# The user's own link there is followed.
begin "a link planted by another user in a sticky shared directory: the error, nothing written"
lines A 1 18 >PWRD
printf 'old\r\n' >target
mkdir shared
chmod 1777 shared
"${NOBODY[@]}" ln -s ../target shared/LEVELLIM.LST
(cd shared && printf 'y' | "$T" ../PWRD >../out1)
rm shared/LEVELLIM.LST
"${NOBODY[@]}" ln -s ../nowhere shared/LEVELLIM.LST
(cd shared && printf 'y' | "$T" ../PWRD >../out2)
expect_file out1 "$PROMPT$WORKING$ERROR" && expect_file out2 "$PROMPT$WORKING$ERROR" &&
  expect_file target 'old\r\n' && expect_absent nowhere && pass

begin "the user's own link in a sticky shared directory is followed"
lines A 1 18 >PWRD
mkdir shared
chmod 1777 shared
ln -s ../target shared/LEVELLIM.LST
(cd shared && printf 'y' | "$T" ../PWRD >../out)
expect_file out "$PROMPT$WORKING$DONE" && expect_file target "A2${B12}A6\r\n" && pass

# A disk is never the list: a link to one (a loop device over a file of 64 KiB) ends in the
# error before anything is written, and the disk keeps its bytes.
begin "the list as a link to a block device: the error, the device untouched"
lines A 1 18 >PWRD
head -c 65536 /dev/urandom >disk.img
cp disk.img disk.before
if loop=$(losetup -f --show disk.img 2>/dev/null); then
  ln -s "$loop" LEVELLIM.LST
  printf 'y' | "$T" PWRD >out
  losetup -d "$loop"
  expect_file out "$PROMPT$WORKING$ERROR" &&
    { cmp -s disk.img disk.before || fail "the device's bytes changed"; } && pass
else
  skip "no loop device can be set up here"
fi

# A directory that an ordinary user may search but not list (mode 0711): the case search tries
# the name as typed and as the command text has it, upper-cased, before it lists a directory,
# so a name it can open is found without the listing.
begin "a lower-case path through a directory that can be searched but not listed"
mkdir -p MAIN RUN
lines A 1 18 >MAIN/PWRD
chmod 711 MAIN
chmod 777 RUN
(cd RUN && printf 'y' | "${NOBODY[@]}" "$T" ../MAIN/Pwrd >../out)
chmod 755 MAIN
expect_file out "$PROMPT$WORKING$DONE" && expect_file RUN/LEVELLIM.LST "A2${B12}A6\r\n" && pass

finish
