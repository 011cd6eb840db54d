# shellcheck shell=bash disable=SC2154  # SEP, DEVICES: set by the sourcing script
# The end-to-end cases that hold alike on every host: the usage bytes, the answers, the
# redirected streams, the error cases and the list they leave. The script that sources this
# defines T, which runs the tool of its host with the given words; SEP, the separator that its
# paths are spelled with here; and full_path NAME, the full path of NAME in the current
# directory as the tool takes it; and DEVICES, paths that name devices of its host. LINKS, if
# set, replaces the names of the links that the same-file case tries (a host without links
# sets it empty).

begin "no argument: the usage lines, 197 bytes"
T </dev/null >out; st=$?
expect_status $st 0 &&
  expect_file out "$USAGE_TEXT" &&
  [ "$(wc -c <out)" -eq 197 ] && expect_absent LEVELLIM.LST && pass

begin "only blanks: the usage lines, no key read"
printf 'y' >in
{ T "   " >out; cat >rest; } <in
expect_file rest 'y' && [ "$(wc -c <out)" -eq 197 ] && expect_absent LEVELLIM.LST && pass

begin "answer y after rejected bytes; the byte after it stays unread"
lines A 1 36 >PWRD
printf 'a\r\nyY' >in
{ T pwrd >out; echo "status $?" >st; cat >rest; } <in
expect_file st 'status 0\n' && expect_file out "$PROMPT$WORKING$DONE" && expect_file rest 'Y' &&
  expect_file LEVELLIM.LST "A2${B12}A6\r\nA20${B12}A24\r\n" && pass

begin "answer N writes 30"
lines A 1 18 >PWRD
printf 'N' | T PWRD >out
expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "A2${B12}30\r\n" && pass

begin "rejected bytes: NUL, Ctrl-Z, high bytes, Esc, Enter"
lines A 1 18 >PWRD
printf '\000\032\331\356\033\r\n x1n' | T PWRD >out
expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST "A2${B12}30\r\n" && pass

for src in empty null abc; do
  begin "input ends before an answer ($src): prompt only, no list"
  lines A 1 18 >PWRD
  case $src in
    empty) : >in ;;
    abc) printf 'abc' >in ;;
  esac
  # /dev/null is a character device that is not the console; on Windows it stands for NUL.
  if [ $src = null ]; then T PWRD </dev/null >out; else T PWRD <in >out; fi
  st=$?
  expect_status $st 0 && expect_file out "$PROMPT" && expect_absent LEVELLIM.LST && pass
done

begin "missing PWRD: four lines, an old list unchanged"
printf 'old\r\n' >LEVELLIM.LST
printf 'y' | T nothere >out; st=$?
expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR" &&
  expect_file LEVELLIM.LST 'old\r\n' && pass

begin "missing PWRD, no list before: none created"
printf 'y' | T nothere >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass

# On POSIX a name of no file; on Windows and DOS a drive that does not exist.
begin "a path on drive Q:, which does not exist, fails at the opening"
printf 'y' | T 'Q:\PCB\PWRD' >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass

begin "a TAB as the path is a bad name"
printf 'y' | T "$(printf '\t')" >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass

begin "a directory as the path fails before the list"
mkdir adir
printf 'old' >LEVELLIM.LST
printf 'y' | T adir >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_file LEVELLIM.LST 'old' && pass

begin "24 fields: two lines on disk, then the error"
lines A 1 24 >PWRD
printf 'y' | T PWRD >out
expect_file out "$PROMPT$WORKING$ERROR" &&
  expect_file LEVELLIM.LST "A2${B12}A6\r\nA20${B12}A24\r\n" && pass

begin "failure before the first line empties an old list"
lines A 1 4 >PWRD
printf 'old stuff' >LEVELLIM.LST
printf 'y' | T PWRD >out
expect_file out "$PROMPT$WORKING$ERROR" && expect_file LEVELLIM.LST '' && pass

begin "empty PWRD: an empty list, Done!"
: >PWRD
printf 'old' >LEVELLIM.LST
printf 'y' | T PWRD >out
expect_file out "$PROMPT$WORKING$DONE" && expect_file LEVELLIM.LST '' && pass

# Symbolic links are made with ln -s, which on Windows (Wine) gives a Unix link that the file
# system follows.
begin "same file: the list unchanged, for every spelling, a hard link included"
printf 'old\r\n' >LEVELLIM.LST
mkdir sub
ln -s LEVELLIM.LST LINK
ln LEVELLIM.LST HARD
ok=1
for p in LEVELLIM.LST levellim.lst ".${SEP}LEVELLIM.LST" "sub${SEP}..${SEP}levellim.lst" \
  "$(full_path levellim.lst)" ${LINKS-LINK HARD}; do
  printf 'y' | T "$p" >out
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
printf 'Y' | T PWRD >out
cmp -s LEVELLIM.LST want && pass || fail "list differs from want"

begin "list is a directory: the error"
lines A 1 18 >PWRD
mkdir LEVELLIM.LST
printf 'y' | T PWRD >out
expect_file out "$PROMPT$WORKING$ERROR" && pass

# PWRD names a file or a pipe, never a device: a device would block the run (a console, a
# serial line) or feed it for ever. It is refused at the opening, so a batch file that runs
# the tool never hangs on it.
for dev in $DEVICES; do
  begin "a PWRD path that names a device ($dev): the error, no list"
  printf 'y' >in
  with_deadline 20 T "$dev" <in >out; st=$?
  expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST && pass
done

