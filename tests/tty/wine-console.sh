#!/usr/bin/env bash
# The Windows build on a real console: Wine's console in a tmux pane shows the tool's screen
# buffer. Checks the light-blue usage screen, the hidden cursor while the question waits, the
# keys that never answer, and the cursor shown again at the end.
# Usage: wine-console.sh path/to/tiersync.exe path/to/tiersync_probe.exe (TIERSYNC_WINEPREFIX
# as for tools/wine-run.sh). The probe (tests/host/win32/probe.cpp) starts the tool where a
# case needs an exact console state or launch, and types the keys that a terminal cannot send.
#
# Where Wine departs from Windows:
# - Esc arrives as VK 27 with no character (Windows gives 0x1B); neither answers.
# - Ctrl-C arrives as a CTRL_C_EVENT for the control handler even with processed input off
#   (Windows then gives a key with 0x03); the handler swallows it, and a key would not answer.
# - While the cursor is hidden, Wine leaves the terminal's cursor where it last drew, so only
#   its visibility is checked then; its place is checked once it is shown again.
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/screen_checks.sh"
WINE_RUN=$(realpath "$(dirname "$0")/../../tools/wine-run.sh")
PROBE=$(realpath "$2")
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
command -v wine >/dev/null || { echo "skipped: no wine"; exit 77; }
"$WINE_RUN" || { echo "skipped: the Wine prefix cannot be made"; exit 77; }
# A tmux server of its own for each case, so a server still going away is never reused.
SOCK=""
tm() { tmux -L "$SOCK" "$@"; }
trap '[ -z "$SOCK" ] || tmux -L "$SOCK" kill-server 2>/dev/null; rm -rf "$ROOT"' EXIT

# Starts an 80 x 25 pane that runs the tool with the given command tail under Wine, records
# its exit status, then stays open.
start() {
  [ -z "$SOCK" ] || tm kill-server 2>/dev/null
  SOCK="tiersync-wine-$$-$((PASS + FAIL))"
  printf '"%s" "%s" %s\necho "$?" >status\ntouch ended\nexec sleep 600\n' \
    "$WINE_RUN" "$TOOL" "$1" >pane.sh
  tm -f /dev/null new-session -d -x 80 -y 25 "cd '$DIR' && bash --norc --noprofile pane.sh 2>pane.err"
}

# Starts an 80 x 25 pane that runs the probe with the given steps; the
# probe starts the tool with the command tail that follows "--". The probe's own lines go to
# probe.out, and its exit status to status.
start_probe() {
  local steps=() tool
  while [ "$1" != -- ]; do steps+=("$1"); shift; done
  shift
  tool=$(win_path "$TOOL")
  [ -z "$SOCK" ] || tm kill-server 2>/dev/null
  SOCK="tiersync-wine-$$-$((PASS + FAIL))"
  {
    printf '"%s" "%s"' "$WINE_RUN" "$PROBE"
    printf ' "%s"' "${steps[@]}" -- "$tool" "$@"
    printf ' >probe.out\necho "$?" >status\ntouch ended\nexec sleep 600\n'
  } >pane.sh
  tm -f /dev/null new-session -d -x 80 -y 25 "cd '$DIR' && bash --norc --noprofile pane.sh 2>pane.err"
}

# The probe ended well; else what it said, which holds the window when a step timed out.
probe_ok() {
  wait_ended && expect_file status '0\n' || { sed 's/^/    : /' pane.err; return 1; }
}

screen() { tm capture-pane -p; }
colours() { tm capture-pane -p -e; }
cursor_flag() { tm display -p '#{cursor_flag}'; }
cursor() { tm display -p '#{cursor_x} #{cursor_y} #{cursor_flag}'; }

# Polls until the check succeeds, or gives up after 20 s: a cold Wine takes seconds to start.
wait_until() {
  local what=$1 deadline=$((SECONDS + 20))
  shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && { fail "timed out waiting for $what"; screen | sed 's/^/    | /'; return 1; }
    sleep 0.05
  done
}
shows() { screen | grep -qF -- "$1"; }
wait_text() { wait_until "the text: $1" shows "$1"; }
wait_ended() { wait_until "the end of the run" test -e ended; }

begin "usage in light blue; the cursor shown after it"
start ""
# capture-pane -e writes a colour where it changes: the usage rows hold one, light blue.
wait_ended && expect_screen "${USAGE[@]}" && expect_file status '0\n' && expect_absent LEVELLIM.LST &&
  { colours | head -1 | grep -qF $'\e[94mQuellgate' || { fail "row 1 is not light blue"; colours | head -2 | cat -v; false; }; } &&
  { ! colours | sed -n 2,7p | grep -qF $'\e[' || { fail "rows 2 to 7 change colour"; false; }; } &&
  expect_cursor "0 7 1" && pass

# The keys go in one after another, then a settle time: nothing is expected to happen, so
# there is no event to wait for. The answer sent last tells whether one of them answered.
rejected_then() {
  local answer=$1 before after
  shift
  wait_text "$Q" || return 1
  [ "$(cursor_flag)" = 0 ] || { fail "the cursor is shown while the question waits"; return 1; }
  before=$(colours)
  for k in "$@"; do tm send-keys "$k"; done
  sleep 0.5
  after=$(colours)
  [ "$before" = "$after" ] || { fail "a rejected key changed the screen"; return 1; }
  [ ! -e ended ] || { fail "a rejected key ended the question"; return 1; }
  [ "$(cursor_flag)" = 0 ] || { fail "a rejected key showed the cursor"; return 1; }
  tm send-keys "$answer"
  wait_ended
}

begin "question: cursor hidden; F1, Up, M-y, Esc and Ctrl-C change nothing; n answers"
lines A 1 18 >PWRD
start pwrd
rejected_then n F1 Up M-y M-Y Escape C-c &&
  expect_screen "$Q" "Working... please wait..." "Done!" && expect_cursor "0 3 1" &&
  expect_file status '0\n' && expect_file LEVELLIM.LST "A2${B12}30\r\n" && pass

begin "question: F1, Up, M-n and Esc change nothing; y gives Done! and the list"
lines A 1 36 >PWRD
start pwrd
rejected_then y F1 Up M-n M-N Escape F12 Home &&
  expect_screen "$Q" "Working... please wait..." "Done!" && expect_cursor "0 3 1" &&
  expect_file status '0\n' && expect_file LEVELLIM.LST "A2${B12}A6\r\nA20${B12}A24\r\n" && pass

begin "the error screen: a missing PWRD after y"
start nothere
wait_text "$Q" && tm send-keys y && wait_ended &&
  expect_screen "$Q" "Working... please wait..." "" "Error while reading file or file not found!" &&
  expect_cursor "0 4 1" && expect_absent LEVELLIM.LST && pass

# The last-resort report: a list that cannot be written (here /dev/full) fails in the
# ending's write-out, after the error message. The probe types the answer and, after the
# pause before the key wait, the key that ends it; it then prints the window's rows. (A
# console that Wine makes for a probe whose output is a file is not drawn in the pane, so the
# probe reads the window itself.)
REPORT="Device I/O error${REPORT_AT}0003:0040"
REPORT_ROWS="$Q\n$WORKING_LINE\n\n$ERROR_LINE\n\n$REPORT\n\nHit any key to return to system\n"
TO_REPORT=(start "await:(Y/N)?" keys:y "await:Hit any key" alive:500)

# The output mode that another program left: the report is written with processed output and
# wrapping all the same, and the mode found is handed back.
for mode in 0 1 2; do
  begin "output mode $mode left by another program: the report laid out right, the mode handed back"
  lines A 1 24 >PWRD
  ln -s /dev/full LEVELLIM.LST
  start_probe size:80x25 "outmode:$mode" out:rw "${TO_REPORT[@]}" keys:x end:20000 window mode status -- PWRD
  probe_ok && expect_file probe.out "${REPORT_ROWS}mode $mode\nstatus 0\n" && pass
done

begin "output mode 1 on 40 columns: the report wraps at the window's edge"
E=$ERROR_LINE
lines A 1 24 >PWRD
ln -s /dev/full LEVELLIM.LST
start_probe size:40x25 outmode:1 out:rw "${TO_REPORT[@]}" keys:x end:20000 window mode status -- PWRD
probe_ok &&
  # The probe drops the blank that ends the report's first row.
  expect_file probe.out "${Q:0:40}\n${Q:40}\nWorking... please wait...\n\n${E:0:40}\n${E:40}\n\n${REPORT:0:39}\n${REPORT:40}\n\nHit any key to return to system\nmode 1\nstatus 0\n" &&
  pass

# A console made smaller while the question waits: the answer is taken and the list written.
for small in 80x2 40x3; do
  begin "a console made $small while the question waits: the answer taken, the list written"
  lines A 1 18 >PWRD
  start_probe size:80x25 out:rw start "await:(Y/N)?" "size:$small" keys:y end:20000 status -- PWRD
  probe_ok && expect_file probe.out 'status 0\n' && expect_file LEVELLIM.LST "A2${B12}A6\r\n" && pass
done

# Shift, Ctrl, Alt and Caps Lock alone do not end the last-resort key wait; a key does. (A
# terminal sends no key for a modifier alone: the probe types the console's key events.)
begin "the last-resort key wait: a modifier alone does not end it, a key does"
lines A 1 24 >PWRD
ln -s /dev/full LEVELLIM.LST
start_probe size:80x25 out:rw "${TO_REPORT[@]}" keys:shift,ctrl,alt,caps alive:700 keys:y end:20000 status -- PWRD
probe_ok && expect_file probe.out 'status 0\n' && pass

# Standard output a console handle that cannot be written: the redirected form whose writes
# fail, so the run ends by itself, with no key wait, and the answer typed ahead is not taken.
begin "standard output a read-only console handle: the run ends by itself, no list"
lines A 1 18 >PWRD
start_probe size:80x25 keys:y out:r start end:10000 status -- PWRD
probe_ok && expect_file probe.out 'status 0\n' && expect_absent LEVELLIM.LST && pass

# The console device as standard output is the console, though cmd opens it write-only: the
# usage screen is drawn in light blue, not written as plain bytes.
for device in CON CONOUT\$; do
  begin "standard output >$device from a batch file: the usage screen in light blue"
  printf '@%s >%s\r\n' "$(win_path "$TOOL")" "$device" >run.bat
  [ -z "$SOCK" ] || tm kill-server 2>/dev/null
  SOCK="tiersync-wine-$$-$((PASS + FAIL))"
  printf '"%s" cmd /c run.bat\necho "$?" >status\ntouch ended\nexec sleep 600\n' "$WINE_RUN" >pane.sh
  tm -f /dev/null new-session -d -x 80 -y 25 "cd '$DIR' && bash --norc --noprofile pane.sh 2>pane.err"
  wait_ended && expect_file status '0\n' &&
    { colours | head -1 | grep -qF $'\e[94mQuellgate' || { fail "row 1 is not light blue"; colours | head -2 | cat -v; false; }; } &&
    pass
done

finish
