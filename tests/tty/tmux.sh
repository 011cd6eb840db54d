#!/usr/bin/env bash
# The tool in a real terminal under tmux: the screen cell by cell, the hidden cursor, the keys
# that must not answer, type-ahead, the terminal's own translations turned off, break keys,
# signals, and the terminal handed back intact.
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/screen_checks.sh"
T="$TOOL"
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
PANES=0
SOCK="tiersync-$$-$PANES"
tm() { tmux -L "$SOCK" "$@"; }
trap 'tmux -L "$SOCK" kill-server 2>/dev/null; rm -rf "$ROOT"' EXIT

# Starts a pane of the given width (and height, 25 rows unless given) that runs the script in
# ./pane.sh: it records the terminal settings before and after the tool, and the tool's exit
# status, then stays open.
start() {
  tm kill-server 2>/dev/null
  # A server of its own for each case: a new session right after kill-server on the same
  # socket can meet the old server on its way out.
  PANES=$((PANES + 1))
  SOCK="tiersync-$$-$PANES"
  cat >wrap.sh <<WRAP
stty -g >before
. ./pane.sh
echo "\$?" >status
stty -g >after
touch ended
exec sleep 600
WRAP
  tm -f /dev/null new-session -d -x "$1" -y "${2:-25}" "cd '$DIR' && bash --norc --noprofile wrap.sh 2>wrap.err"
}

screen() { tm capture-pane -p; }
colours() { tm capture-pane -p -e; }
cursor() { tm display -p '#{cursor_x} #{cursor_y} #{cursor_flag}'; }

# Polls until the screen holds the text (grep -F), or gives up after 10 s.
wait_text() {
  local deadline=$((SECONDS + 10))
  while ! screen | grep -qF -- "$1"; do
    [ $SECONDS -ge $deadline ] && { fail "timed out waiting for: $1"; screen | sed 's/^/    | /'; return 1; }
    sleep 0.05
  done
}

# Polls until the cursor is at "x y visible", or gives up after 10 s.
wait_cursor() {
  local deadline=$((SECONDS + 10))
  while [ "$(cursor)" != "$1" ]; do
    [ $SECONDS -ge $deadline ] && { fail "timed out waiting for the cursor at $1, it is at $(cursor)"; return 1; }
    sleep 0.05
  done
}

wait_file() {
  local deadline=$((SECONDS + 10))
  while [ ! -e "$1" ]; do
    [ $SECONDS -ge $deadline ] && { fail "timed out waiting for $1"; screen | sed 's/^/    | /'; return 1; }
    sleep 0.05
  done
}

same_settings() {
  cmp -s before after || { fail "terminal settings changed: $(cat before) -> $(cat after)"; return 1; }
}

begin "usage at 80x25 in light blue, over a screen of other colours"
printf 'printf "\\033[41;33mRED ON YELLOW\\033[0m\\n"\n"%s"\n' "$T" >pane.sh
start 80
wait_file ended && expect_screen "${USAGE[@]}" && expect_cursor "0 7 1" && expect_file status '0\n' &&
  same_settings && expect_absent LEVELLIM.LST &&
  { colours | head -1 | grep -qF $'\e[94m\e[40mQuellgate' || { fail "row 1 is not light blue on black"; false; }; } &&
  { ! colours | grep -qE $'\e\\[(41|33)m' || { fail "old colours left on the screen"; false; }; } && pass

begin "usage at 40x25 wraps long lines"
printf '"%s"\n' "$T" >pane.sh
start 40
wait_file ended &&
  expect_screen "${USAGE[@]:0:4}" "This program is used by the Quellgate" "" \
    "Run this program every time you change t" "he file PWRD !" "" &&
  expect_cursor "0 9 1" && pass

begin "question: cursor hidden, rejected keys change nothing, y answers"
lines A 1 36 >PWRD
printf '"%s" pwrd\n' "$T" >pane.sh
start 80
if wait_text "$Q"; then
  expect_cursor "0 1 0"
  before=$(colours)
  for k in F1 Up M-y M-n M-Y Escape Enter C-c C-\\ x 1 Space BSpace F12 Home; do tm send-keys "$k"; done
  tm send-keys -H e4 c3 a9  # a high byte and a UTF-8 letter
  sleep 0.3                 # give the tool time to misbehave; nothing is expected to change
  after=$(colours)
  [ "$before" = "$after" ] || fail "a rejected key changed the screen"
  [ ! -e ended ] || fail "a rejected key ended the question"
  expect_cursor "0 1 0"
  tm send-keys y
  wait_file ended && expect_screen "$Q" "Working... please wait..." "Done!" &&
    expect_cursor "0 3 1" && same_settings && expect_file status '0\n' &&
    expect_file LEVELLIM.LST "A2${B12}A6\r\nA20${B12}A24\r\n" && pass
fi

# The terminal's input translations are off while the tool waits for its key, as in a wholly
# raw mode. Stripped to seven bits, F9 D9 would be y Y and EE CE would be n N: each row sends
# bytes that stand for the other answer, so a byte taken as a letter shows in the list.
# Each row: name | stty settings for the run | bytes (hex) sent first | the answer | the list.
while IFS='|' read -r name setting bytes answer list; do
  begin "raw mode: $name"
  lines A 1 18 >PWRD
  printf 'stty %s && stty -g >before\n"%s" PWRD\n' "$setting" "$T" >pane.sh
  start 80
  wait_text "$Q" && {
    # shellcheck disable=SC2086  # one argument per byte
    tm send-keys -H $bytes
    tm send-keys "$answer"
    wait_file ended && expect_screen "$Q" "Working... please wait..." "Done!" &&
      expect_cursor "0 3 1" && same_settings && expect_file status '0\n' &&
      expect_file LEVELLIM.LST "$list" && pass
  }
done <<ROWS
after stty istrip, F9 and D9 never answer|istrip|f9 d9|n|A2${B12}30\r\n
after stty istrip, EE and CE never answer|istrip|ee ce|y|A2${B12}A6\r\n
ROWS

# What a terminal sends of its own is no answer: a mouse report whose column byte is Y or N,
# and string replies holding letters. Each row: name | bytes (hex) sent first | the answer |
# the list.
while IFS='|' read -r name bytes answer list; do
  begin "no answer: $name"
  lines A 1 18 >PWRD
  printf '"%s" PWRD\n' "$T" >pane.sh
  start 80
  wait_text "$Q" && {
    # A paste reaches the pane as the bytes are; send-keys would take them as keys of its own.
    # shellcheck disable=SC2086  # one argument per byte
    printf '%b' "$(printf '\\x%s' $bytes)" | tm load-buffer -b reply -
    tm paste-buffer -b reply -d -r
    sleep 0.2  # past the quiet time: the answer is typed after the reply
    tm send-keys "$answer"
    wait_file ended && expect_screen "$Q" "Working... please wait..." "Done!" &&
      same_settings && expect_file LEVELLIM.LST "$list" && pass
  }
done <<ROWS
a classic mouse click in column 57 (Y)|1b 5b 4d 20 59 35 1b 5b 4d 23 59 35|n|A2${B12}30\r\n
a classic mouse click in column 46 (N)|1b 5b 4d 20 4e 35 1b 5b 4d 23 4e 35|y|A2${B12}A6\r\n
an OSC clipboard reply ended by BEL|1b 5d 35 32 3b 63 3b 59 57 35 35 07|n|A2${B12}30\r\n
an OSC title reply ended by ST|1b 5d 6c 4e 6f 1b 5c|y|A2${B12}A6\r\n
a DCS settings reply|1b 50 31 24 72 79 1b 5c|n|A2${B12}30\r\n
ROWS

# The terminal's output translations are off while the tool draws: with each row's settings
# the screen, its colours and the cursor are those of the same run without them. The text
# area of three rows scrolls twice, so line feeds and carriage returns are both sent.
draw_scrolled() {
  printf 'stty rows 4 %s && stty -g >before\nprintf y | "%s" nothere\n' "$1" "$T" >pane.sh
  start 80
  wait_file ended && same_settings && expect_file status '0\n'
}
begin "raw mode: the scrolled error screen without output settings"
draw_scrolled "" && expect_screen "" "Error while reading file or file not found!" &&
  expect_cursor "0 2 1" && pass
want_colours=$(colours)
for setting in ocrnl olcuc; do
  begin "raw mode: stty $setting changes nothing on the screen"
  draw_scrolled "$setting" && expect_screen "" "Error while reading file or file not found!" &&
    expect_cursor "0 2 1" &&
    { [ "$(colours)" = "$want_colours" ] || { fail "the colours differ from the run without $setting"; false; }; } &&
    pass
done

begin "done screen at 40 columns: the prompt takes two rows"
lines A 1 18 >PWRD
printf '"%s" PWRD\n' "$T" >pane.sh
start 40
wait_text "Do you use" && tm send-keys N && wait_file ended &&
  expect_screen "Do you use batch limits (Pcbsetup_B_B_PW" "RD for details) (Y/N)?" \
    "Working... please wait..." "Done!" &&
  expect_cursor "0 4 1" && expect_file LEVELLIM.LST "A2${B12}30\r\n" && pass

begin "a key typed before the tool starts is kept"
lines A 1 18 >PWRD
printf 'while [ ! -e go ]; do sleep 0.05; done\n"%s" PWRD\n' "$T" >pane.sh
start 80
sleep 0.2
tm send-keys n
touch go
wait_file ended && expect_screen "$Q" "Working... please wait..." "Done!" &&
  expect_file LEVELLIM.LST "A2${B12}30\r\n" && same_settings && pass

begin "error screen, cursor below the message"
printf '"%s" nothere\n' "$T" >pane.sh
start 80
wait_text "Do you use" && tm send-keys Y && wait_file ended &&
  expect_screen "$Q" "Working... please wait..." "" "Error while reading file or file not found!" &&
  expect_cursor "0 4 1" && same_settings && expect_absent LEVELLIM.LST && pass

begin "a full text area scrolls and the bottom row stays blank"
lines A 1 18 >PWRD
printf 'stty rows 4\n"%s" nothere\n' "$T" >pane.sh
start 80
wait_text "Do you use" && tm send-keys y && wait_file ended &&
  { [ "$(screen | sed -n 1,4p)" = "$(printf '%s\n' "" "Error while reading file or file not found!" "" "")" ] ||
    { fail "scrolled text area differs"; screen | head -4 | sed 's/^/    | /'; false; }; } && pass

# A window of two rows has a text area of one row, which no scroll region can hold (VT
# terminals refuse a region of one row): every line end blanks that row, so the prompt, its
# answer and the end each leave it blank, with the cursor in row 1.
for width in 40 10; do
  begin "a real window of $width x 2: every line end scrolls the one-row text area"
  lines A 1 18 >PWRD
  printf 'while [ ! -e go ]; do sleep 0.05; done\n"%s" PWRD\n' "$T" >pane.sh
  start "$width" 2
  tm pipe-pane -O "cat >'$DIR/sent'"
  touch go
  wait_cursor "0 0 0" && sleep 0.3 && expect_cursor "0 0 0" && tm send-keys y && wait_file ended && {
    shown=$(screen | tr -d '\n')
    [ -z "$shown" ] || { fail "the screen is not blank"; screen | sed 's/^/    | /'; }
    ! grep -qF $'\e[1;1r' sent || fail "a scroll region of one row was sent"
    [ -z "$shown" ] && ! grep -qF $'\e[1;1r' sent && expect_cursor "0 0 1" && same_settings &&
      expect_file status '0\n' && expect_file LEVELLIM.LST "A2${B12}A6\r\n" && pass
  }
done

# A window that reports 65,535 x 65,535: the clear paints no more than a real screen shows
# (1,024 rows of 2,048 blanks, about 2 MB), so the prompt comes at once and the run ends.
begin "a window of 65,535 x 65,535: the clear is bounded and the run ends"
lines A 1 18 >PWRD
printf 'while [ ! -e go ]; do sleep 0.05; done\nstty rows 65535 cols 65535\n"%s" PWRD\n' "$T" >pane.sh
start 80
tm pipe-pane -O "cat >'$DIR/sent'"
touch go
wait_text "$Q" && tm send-keys n && wait_file ended && {
  sent=$(wc -c <sent)
  [ "$sent" -le 2200000 ] || fail "the run sent $sent bytes"
  [ "$sent" -le 2200000 ] && expect_screen "$Q" "Working... please wait..." "Done!" &&
    expect_cursor "0 3 1" && same_settings && expect_file LEVELLIM.LST "A2${B12}30\r\n" && pass
}

begin "break keys during a slow conversion change nothing"
mkfifo feed
printf '"%s" feed\n' "$T" >pane.sh
start 80
wait_text "Do you use" && tm send-keys y && wait_text "Working" && {
  exec 7>feed
  lines A 1 9 >&7
  for k in C-c 'C-\' C-z; do tm send-keys "$k"; sleep 0.1; done
  lines A 10 18 >&7
  exec 7>&-
  wait_file ended && expect_screen "$Q" "Working... please wait..." "Done!" &&
    expect_file status '0\n' && expect_file LEVELLIM.LST "A2${B12}A6\r\n" && same_settings && pass
}

# Every signal whose default action ends the process, sent while the question waits: the
# terminal is handed back (by the ending, or by the emergency restore of a crash), then the
# tool dies of that signal.
for sig in TERM HUP USR1 USR2 ALRM VTALRM PROF XCPU IO STKFLT PWR RTMIN RTMIN+5 RTMAX \
  SEGV BUS FPE ILL ABRT TRAP SYS; do
  num=$(kill -l "$sig")
  want=$((128 + num))
  begin "SIG$sig while the question waits hands the terminal back"
  printf 'sh -c '"'"'echo $$ >pid; exec "$0" PWRD'"'"' "%s"\n' "$T" >pane.sh
  start 80
  wait_text "Do you use" && wait_file pid && kill -s "$sig" "$(cat pid)" && wait_file ended && {
    st=$(cat status)
    [ "$st" = "$want" ] || fail "status $st, wanted death by SIG$sig ($want)"
    expect_cursor "0 1 1" && same_settings && [ "$st" = "$want" ] && pass
  }
done

begin "the file-size limit met in the loop: the error screen, the terminal handed back"
python3 -c "
import sys
sys.stdout.buffer.write(b''.join(b'%d\r\n' % k for k in range(18)) * 20000)" >BIG
printf '(ulimit -f 64; "%s" BIG)\n' "$T" >pane.sh
start 80
wait_text "Do you use" && tm send-keys y && wait_file ended &&
  expect_screen "$Q" "Working... please wait..." "" "Error while reading file or file not found!" &&
  expect_cursor "0 4 1" && same_settings && expect_file status '0\n' &&
  { [ "$(wc -c <LEVELLIM.LST)" = 65536 ] || { fail "list is not the 64 KiB the limit allows"; false; }; } && pass

begin "the terminal left non-blocking: the question still waits for a key"
lines A 1 18 >PWRD
cat >pane.sh <<PANE
python3 -c "import fcntl, os; fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)"
"$T" PWRD
PANE
start 80
wait_text "Do you use" && {
  sleep 0.3
  [ ! -e ended ] || fail "the question ended without a key"
  tm send-keys y
  wait_file ended && expect_screen "$Q" "Working... please wait..." "Done!" &&
    expect_file LEVELLIM.LST "A2${B12}A6\r\n" && same_settings && pass
}

begin "a wholly redirected run in the background finishes by itself and leaves the terminal alone"
lines A 1 18 >PWRD
cat >pane.sh <<PANE
set -m
printf y | "$T" PWRD >out.txt &
wait \$!
echo "\$?" >bgstatus
PANE
start 80
wait_file ended && expect_file bgstatus '0\n' && expect_file out.txt "$PROMPT$WORKING$DONE" &&
  expect_file LEVELLIM.LST "A2${B12}A6\r\n" && same_settings &&
  { ! screen | grep -q "Do you use" || { fail "the background run drew on the terminal"; false; }; } && pass

# Stops the tool (its pid in ./pid), writes what a shell writes meanwhile (its report of the
# stop in a pen of its own, the cursor shown, a prompt), takes the line mode back when asked,
# and continues the tool.
stop_and_continue() {
  local tty
  kill -STOP "$(cat pid)"
  tty=$(tm display -p '#{pane_tty}')
  [ "${1:-}" = line-mode ] && stty -F "$tty" icanon echo
  printf '\r\n\n\033[33m[1]+  Stopped\033[?25h\r\n$ fg\r\n' >"$tty"
  wait_text "Stopped" && kill -CONT "$(cat pid)"
}

begin "SIGCONT after an outside stop restores single-key mode and draws in the tool's own rows"
lines A 1 18 >PWRD
printf 'sh -c '"'"'echo $$ >pid; exec "$0" PWRD'"'"' "%s"\n' "$T" >pane.sh
start 80
wait_text "Do you use" && wait_file pid && {
  # The key after the continue must answer alone, though the shell took its line mode back.
  stop_and_continue line-mode
  sleep 0.2
  tm send-keys y
  wait_file ended && expect_file LEVELLIM.LST "A2${B12}A6\r\n" && same_settings &&
    # The screen is drawn again after the continue: the done end's rows, and every other
    # cell blank, the shell's lines gone.
    expect_screen "$Q" "Working... please wait..." "Done!" &&
    { ! colours | sed -n 1,3p | grep -qF $'\e[33m' || { fail "the shell's pen was kept"; false; }; } &&
    expect_cursor "0 3 1" && pass
}

# A stop in the conversion or in the last-resort key wait: after the continue and the end,
# the screen is the one the run drew, and nothing of the shell's is left on it.
begin "a stop in the conversion: the screen drawn again, the shell's lines gone"
mkfifo feed
printf 'sh -c '"'"'echo $$ >pid; exec "$0" feed'"'"' "%s"\n' "$T" >pane.sh
start 80
wait_text "Do you use" && tm send-keys y && wait_text "Working" && wait_file pid && {
  stop_and_continue
  exec 7>feed
  lines A 1 18 >&7
  exec 7>&-
  wait_file ended && expect_file LEVELLIM.LST "A2${B12}A6\r\n" && same_settings &&
    expect_screen "$Q" "Working... please wait..." "Done!" && expect_cursor "0 3 1" && pass
}

begin "a stop in the last-resort key wait: the screen drawn again, the shell's lines gone"
lines A 1 24 >PWRD
printf 'sh -c '"'"'echo $$ >pid; exec prlimit --fsize=0 "$0" PWRD'"'"' "%s"\n' "$T" >pane.sh
start 80
wait_text "Do you use" && tm send-keys y && wait_text "Hit any key" && wait_file pid && {
  stop_and_continue
  sleep 0.3
  tm send-keys x
  wait_file ended && same_settings &&
    expect_screen "$Q" "Working... please wait..." "" "Error while reading file or file not found!" \
      "" "Disk full${REPORT_AT}0003:0040" "" \
      "Hit any key to return to system" && expect_cursor "0 8 1" && pass
}

# The window narrowed while the shell had it: the screen is drawn again at the window's width
# as it is after the continue, through the console's own wrapping.
for width in 40 60; do
  begin "a window narrowed to $width columns between a stop and the continue: drawn at $width"
  lines A 1 18 >PWRD
  printf 'sh -c '"'"'echo $$ >pid; exec "$0" PWRD'"'"' "%s"\n' "$T" >pane.sh
  start 80
  wait_text "Do you use" && wait_file pid && {
    kill -STOP "$(cat pid)"
    tm resize-window -x "$width" -y 25
    sleep 0.2
    kill -CONT "$(cat pid)"
    sleep 0.2
    tm send-keys y
    wait_file ended && expect_file LEVELLIM.LST "A2${B12}A6\r\n" && same_settings &&
      expect_screen "${Q:0:$width}" "${Q:$width}" "Working... please wait..." "Done!" &&
      expect_cursor "0 4 1" && pass
  }
done

begin "SIGTERM during the conversion closes the list with its lines, then dies"
mkfifo feed
printf 'sh -c '"'"'echo $$ >pid; exec "$0" feed'"'"' "%s"\n' "$T" >pane.sh
start 80
wait_text "Do you use" && tm send-keys y && wait_text "Working" && {
  exec 7>feed
  lines A 1 24 >&7
  sleep 0.3
  kill -TERM "$(cat pid)"
  wait_file ended
  exec 7>&-
  st=$(cat status)
  [ "$st" = "143" ] || fail "status $st, wanted death by SIGTERM (143)"
  [ "$st" = 143 ] && expect_file LEVELLIM.LST "A2${B12}A6\r\nA20${B12}A24\r\n" &&
    expect_cursor "0 2 1" && same_settings && pass
}

begin "a resize during the question keeps the screen and the hand-back right"
lines A 1 18 >PWRD
printf '"%s" PWRD\n' "$T" >pane.sh
start 80
wait_text "Do you use" && {
  tm resize-window -x 100 -y 25
  sleep 0.2
  tm send-keys y
  wait_file ended && expect_screen "$Q" "Working... please wait..." "Done!" &&
    expect_cursor "0 3 1" && same_settings && pass
}

begin "the terminal hanging up ends the tool; it does not spin"
printf 'sh -c '"'"'echo $$ >pid; exec "$0" PWRD'"'"' "%s"\n' "$T" >pane.sh
start 80
wait_text "Do you use" && wait_file pid && {
  pid=$(cat pid)
  tm kill-pane
  deadline=$((SECONDS + 10))
  while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then fail "still running after the hang-up"; kill -KILL "$pid"; else pass; fi
}

if [ "$(id -u)" -eq 0 ] && unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs /mnt' 2>/dev/null; then
  begin "disk full at the ending: the report and the key wait"
  lines A 1 24 >PWRD
  cat >pane.sh <<PANE
unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs /mnt && cd /mnt && head -c 4096 /dev/zero >fill 2>/dev/null; "$T" "$DIR/PWRD"'
PANE
  start 80
  wait_text "Do you use" && tm send-keys y && wait_text "Hit any key to return to system" && {
    expect_screen "$Q" "Working... please wait..." "" "Error while reading file or file not found!" "" \
      "Disk full${REPORT_AT}0003:0040" "" \
      "Hit any key to return to system"
    tm send-keys n  # typed before the pause ends: discarded
    sleep 0.6
    [ ! -e ended ] || fail "the tool did not wait for a key after the pause"
    tm send-keys Up
    wait_file ended && expect_cursor "0 8 1" && same_settings && expect_file status '0\n' && pass
  }
else
  begin "disk full at the ending: the report and the key wait"
  skip "needs root and a private tmpfs mount"
fi

finish
