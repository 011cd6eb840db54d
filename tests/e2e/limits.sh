#!/usr/bin/env bash
# Limits and neighbours that the process meets from outside: the file-size limit, character
# devices, input left non-blocking, a second run on the same list, a lease on it, standard
# streams closed at start, a path longer than the host allows, a storm of ignored signals at
# the very end, a screen of any size, a storm of SIGCONT while a slow terminal draws, and a
# request to end in every wait: the key wait's pause, a terminal that takes no output, a
# blocked opening or read of a FIFO PWRD, and a blocked block write to a FIFO list.
. "$(dirname "$0")/lib.sh"
T="$TOOL"
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }
command -v prlimit >/dev/null || { echo "skipped: no prlimit"; exit 77; }
REPORT_TAIL="${REPORT_AT}0003:0040\r\n"

# The list lines of n records of F1..F18 lines.
list_of() { for _ in $(seq 1 "$1"); do printf 'F2%sF6\r\n' "$B12"; done; }

# Each row: name | records | extra fields after them | file-size limit | what out ends with.
# The list then holds the first <limit> bytes of what the records give; the tool is never
# killed by the limit, and the exit status is 0.
while IFS='|' read -r name records extra limit tail; do
  begin "file-size limit: $name"
  : >PWRD
  for _ in $(seq 1 "$records"); do lines F 1 18 >>PWRD; done
  [ "$extra" -gt 0 ] && lines F 1 "$extra" >>PWRD
  want=$( { list_of "$records"; [ "$extra" -ge 6 ] && list_of 1; } | head -c "$limit" | od -An -tx1)
  # Standard output is a pipe, which the limit does not reach.
  printf 'y' | prlimit --fsize="$limit" "$T" PWRD | cat >out; st=${PIPESTATUS[1]}
  expect_status "$st" 0 && expect_file out "$PROMPT$WORKING$ERROR$tail" &&
    { [ "$(od -An -tx1 LEVELLIM.LST)" = "$want" ] || { fail "list is not the first $limit bytes"; false; }; } && pass
done <<'ROWS'
inside a block, the block written in part and the list closed|400|0|4000|
on a block boundary, the next block refused|400|0|4096|
met by the ending's write-out, the Disk full report|1|7|10|\r\nDisk full in line No line number in module TIERSYNC at address 0003:0040\r\n
ROWS

begin "list on a character device that refuses: Device I/O error in the report"
lines F 1 25 >PWRD
ln -s /dev/full LEVELLIM.LST
printf 'y' | timeout 10 "$T" PWRD >out; st=$?
expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR\r\nDevice I/O error$REPORT_TAIL" && pass

begin "input pipe left non-blocking, the answer 0.3 s late: waited for"
lines F 1 18 >PWRD
python3 - "$T" <<'PY' >st
import fcntl, os, subprocess, sys, time
r, w = os.pipe()
fcntl.fcntl(r, fcntl.F_SETFL, fcntl.fcntl(r, fcntl.F_GETFL) | os.O_NONBLOCK)
p = subprocess.Popen([sys.argv[1], "PWRD"], stdin=r, stdout=open("out", "wb"))
time.sleep(0.3)
os.write(w, b"y")
os.close(w)
p.wait()
print("status", p.returncode, "nonblock", bool(fcntl.fcntl(r, fcntl.F_GETFL) & os.O_NONBLOCK))
PY
expect_file st 'status 0 nonblock True\n' && expect_file out "$PROMPT$WORKING$DONE" &&
  expect_file LEVELLIM.LST "F2${B12}F6\r\n" && pass

begin "a list that another run holds: the error, the list untouched"
lines F 1 18 >PWRD
printf 'theirs\r\n' >LEVELLIM.LST
flock LEVELLIM.LST sh -c 'printf y | "$0" PWRD >out; echo "status $?" >st' "$T"
expect_file st 'status 0\n' && expect_file out "$PROMPT$WORKING$ERROR" &&
  expect_file LEVELLIM.LST 'theirs\r\n' && pass

# Namespace cases need root and a private mount namespace; each such row is skipped without.
NAMESPACES=0
[ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && unshare -m true 2>/dev/null &&
  NAMESPACES=1
# in_namespace SETUP CMD...: runs CMD in a private mount namespace after the shell text SETUP
# (nothing at all for an empty SETUP).
in_namespace() {
  local setup=$1
  shift
  if [ -z "$setup" ]; then "$@"; else unshare -m sh -c "$setup"' && exec "$@"' sh "$@"; fi
}
# A sanitizer build cannot run where /proc is not mounted: its runtime reads its options and
# its threads there, and ends the process with status 1 at the exit.
SANITIZED=0
grep -q __asan_init "$T" && SANITIZED=1

# Another process holds a read lease on the list, as a file server does for its clients. The
# kernel asks it to give the lease up (SIGIO) when the tool opens the list for writing; it
# takes 0.3 s to do so. The tool's open must wait for that, not fail. A holder that puts a
# FIFO in the list's place before it gives the lease up leaves a list that a run would be
# refused at once: the waiting run is refused too, and never waits for a reader. A request
# to end cuts the wait short.
# Each row: name | the setup of the namespace the holder and the run share (- for none) |
# what the holder does (release; fifo first; term, a request to end first) | whether the run
# still waits at the release, and its status | what out holds | the list afterwards.
while IFS='|' read -r name setup holder want_end want_out want_list; do
  begin "a read lease on the list$name"
  [ "$setup" = - ] && setup=
  if [ -n "$setup" ] && [ "$NAMESPACES" = 0 ]; then
    skip "needs root and unshare"
    continue
  fi
  if [ "$setup" = "umount -l /proc" ] && [ "$SANITIZED" = 1 ]; then
    skip "a sanitizer build needs /proc"
    continue
  fi
  lines F 1 18 >PWRD
  printf 'old\r\n' >LEVELLIM.LST
  in_namespace "$setup" python3 - "$T" "$holder" <<'PY' >st
import fcntl, os, signal, subprocess, sys, time

HOLD = 0.3
asked = []
signal.signal(signal.SIGIO, lambda *_: asked.append(time.monotonic()))
fd = os.open("LEVELLIM.LST", os.O_RDONLY)
try:
    fcntl.fcntl(fd, fcntl.F_SETLEASE, fcntl.F_RDLCK)
except OSError as e:
    print("no lease:", e.strerror)
    sys.exit()
tool = subprocess.Popen([sys.argv[1], "PWRD"], stdin=subprocess.PIPE, stdout=open("out", "wb"))
tool.stdin.write(b"y")
tool.stdin.close()
deadline = time.monotonic() + 10
while not asked and tool.poll() is None and time.monotonic() < deadline:
    time.sleep(0.005)
if asked and sys.argv[2] == "fifo":
    os.mkfifo("fifo")
    os.rename("fifo", "LEVELLIM.LST")
if asked and sys.argv[2] == "term":
    tool.send_signal(signal.SIGTERM)
if asked:
    time.sleep(HOLD)  # the holder's own time to give the lease up
waiting = tool.poll() is None
fcntl.fcntl(fd, fcntl.F_SETLEASE, fcntl.F_UNLCK)
status = tool.wait(timeout=10)
if asked:
    print("    the run ended %d ms after the lease was asked for"
          % ((time.monotonic() - asked[0]) * 1000), file=sys.stderr)
print("asked to give up", bool(asked), "still waiting at the release", waiting, "status", status)
PY
  if grep -q '^no lease' st; then
    skip "$(cat st)"
    continue
  fi
  expect_file st "asked to give up True still waiting at the release $want_end\n" &&
    expect_file out "$want_out" || continue
  if [ "$want_list" = fifo ]; then
    if [ -p LEVELLIM.LST ]; then pass; else fail "the list is no longer the FIFO"; fi
  else
    expect_file LEVELLIM.LST "$want_list" && pass
  fi
done <<ROWS
: the run waits until it is given up, then writes the list|-|release|True status 0|$PROMPT$WORKING$DONE|F2${B12}F6\r\n
, /proc not mounted (a chroot, a container): waited for as well|umount -l /proc|release|True status 0|$PROMPT$WORKING$DONE|F2${B12}F6\r\n
, a FIFO put in its place: refused at once, not met by a blocking open|-|fifo|False status 0|$PROMPT$WORKING$ERROR|fifo
, a FIFO put in its place, /proc not mounted|umount -l /proc|fifo|False status 0|$PROMPT$WORKING$ERROR|fifo
, a request to end meanwhile: the run ends at once, the list kept|-|term|False status -15|$PROMPT$WORKING|old\r\n
, a request to end meanwhile, /proc not mounted|umount -l /proc|term|False status -15|$PROMPT$WORKING|old\r\n
ROWS

# A closed standard stream stays the tool's standard stream: nothing the tool opens takes its
# number, also where /dev/null cannot be opened (a /dev that holds only tty). A closed input
# has ended; a closed output refuses every write, and so does a terminal opened for reading
# only as standard output. Each run has a terminal of its own, which must show none of the
# tool's texts, and must end by itself.
# Each row: name | the namespace's setup (- for none) | the tool's redirections | what out
# holds (- for no out) | the list (- for none).
TTY_ONLY='mount -t tmpfs tmpfs /dev && mknod -m 666 /dev/tty c 5 0'
expect_or_absent() {
  if [ "$2" = - ]; then expect_absent "$1"; else expect_file "$1" "$2"; fi
}
while IFS='|' read -r name setup redirect out list; do
  begin "standard stream: $name"
  run="$T PWRD $redirect"
  if [ "$setup" != - ]; then
    if [ "$NAMESPACES" = 0 ]; then
      skip "needs root and unshare"
      continue
    fi
    run="unshare -m sh -c '$setup && exec $run'"
  fi
  lines F 1 18 >PWRD
  printf y >answer
  python3 - "$run" <<'PY' >st
import os, pty, re, select, signal, sys, time

pid, master = pty.fork()  # the child leads a session with the new terminal as its own
if pid == 0:
    os.execv("/bin/sh", ["sh", "-c", sys.argv[1]])
shown = bytearray()
deadline = time.monotonic() + 5
hung = False
while True:
    left = deadline - time.monotonic()
    if left <= 0:
        hung = True
        os.killpg(pid, signal.SIGKILL)
        break
    if not select.select([master], [], [], left)[0]:
        continue
    try:
        chunk = os.read(master, 65536)
    except OSError:
        break  # the terminal's last user is gone
    if not chunk:
        break
    shown += chunk
_, status = os.waitpid(pid, 0)
# What the terminal shows besides control sequences and blanks.
text = re.sub(rb"\x1b(\[[0-9;?]*[@-~]|[78])|[ \r\n]", b"", bytes(shown))
print("status", os.waitstatus_to_exitcode(status), "hung", hung, "text on the terminal", text)
PY
  expect_file st "status 0 hung False text on the terminal b''\n" && expect_or_absent out "$out" &&
    expect_or_absent LEVELLIM.LST "$list" && pass
done <<ROWS
input closed: the prompt, then the end, no list|-|<&- >out|$PROMPT|-
output closed: nothing on the terminal, then the end|-|<answer >&-|-|-
error output closed: the run as ever|-|<answer >out 2>&-|$PROMPT$WORKING$DONE|F2${B12}F6\r\n
output a terminal opened for reading only: nothing waits for a key|-|1</dev/tty|-|-
input closed, no /dev/null: the prompt, then the end, no list|$TTY_ONLY|<&- >out|$PROMPT|-
output closed, no /dev/null: nothing on the terminal, then the end|$TTY_ONLY|<answer >&-|-|-
error output closed, no /dev/null: the run as ever|$TTY_ONLY|<answer >out 2>&-|$PROMPT$WORKING$DONE|F2${B12}F6\r\n
ROWS

begin "two runs on one list, the second started while the first writes: never a mixture"
python3 -c "
import sys
rec = lambda t: b''.join(b'%s%d\r\n' % (t, k) for k in range(1, 19))
open('A', 'wb').write(rec(b'A') * 300000)
open('B', 'wb').write(rec(b'B') * 3)"
printf 'A2%sA6\r\n' "$B12" >line.A
printf 'B2%sB6\r\n' "$B12" >line.B
ok=1
refused=0
for delay in 0.01 0.04 0.08; do
  rm -f LEVELLIM.LST
  (printf y | "$T" A >out.A) &
  first=$!
  sleep "$delay"
  printf y | "$T" B >out.B
  wait $first
  if cmp -s out.B <(printf "$PROMPT$WORKING$ERROR"); then
    # Refused: the list is the first run's alone.
    refused=$((refused + 1))
    [ "$(sort -u LEVELLIM.LST)" = "$(cat line.A)" ] && [ "$(wc -l <LEVELLIM.LST)" = 300000 ] ||
      { fail "after a refused second run the list is not A's ($delay s)"; ok=0; }
  else
    # The first run had ended: the list is the second run's alone.
    cmp -s LEVELLIM.LST <(cat line.B line.B line.B) || { fail "the list is a mixture ($delay s)"; ok=0; }
  fi
  grep -q "Done!" out.A || { fail "the first run did not finish ($delay s)"; ok=0; }
done
# The first run takes far longer than the longest delay, so the runs overlapped at least once.
[ $refused -gt 0 ] || { fail "no second run met the first one's hold"; ok=0; }
[ $ok = 1 ] && pass

begin "a path of 600 KB: the error at once"
lines F 1 18 >PWRD
# One word may hold 128 KiB at most; six words make one path of 600 KB with blanks in it,
# and of 300,000 parts.
word=$(python3 -c "print('a/' * 50000, end='')")
start=$(date +%s%N)
printf 'y' | "$T" "$word" "$word" "$word" "$word" "$word" "$word" >out; st=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "    the error after $ms ms"
expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR" && expect_absent LEVELLIM.LST &&
  { [ "$ms" -lt 1000 ] || { fail "took $ms ms"; false; }; } && pass

begin "a storm of SIGINT and SIGQUIT at the very end never changes the status after Done!"
lines F 1 18 >PWRD
python3 - "$T" <<'PY' >st
import os, signal, subprocess, sys
bad = 0
for run in range(200):
    p = subprocess.Popen([sys.argv[1], "PWRD"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    p.stdout.readline()  # the prompt: the run has taken its signals
    p.stdin.write(b"y")
    p.stdin.close()
    while p.poll() is None:
        try:
            os.kill(p.pid, signal.SIGINT if run % 2 else signal.SIGQUIT)
        except ProcessLookupError:
            break
    if p.wait() != 0:
        bad += 1
print("runs with another status:", bad)
PY
expect_file st 'runs with another status: 0\n' && pass

begin "a 4000 x 4000 screen: memory does not grow with it"
python3 - "$T" <<'PY' >st
import fcntl, os, pty, struct, sys, termios

# The usage screen on a terminal of size x size: its status, the bytes it sent, and its peak
# memory in KiB (which counts the forked python before the exec as well, alike for both).
def usage_screen(size):
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", size, size, 0, 0))
    pid = os.fork()
    if pid == 0:
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        os.execv(sys.argv[1], [sys.argv[1]])
    os.close(slave)
    got = 0
    while True:
        try:
            chunk = os.read(master, 1 << 16)
        except OSError:
            break
        if not chunk:
            break
        got += len(chunk)
    _, status, usage = os.wait4(pid, 0)
    return os.waitstatus_to_exitcode(status), got, usage.ru_maxrss

_, _, small = usage_screen(25)
status, sent, large = usage_screen(4000)
print("    peak %d KiB at 25 x 25, %d KiB at 4000 x 4000, %d bytes sent" % (small, large, sent),
      file=sys.stderr)
# The clear paints at most 1,024 rows of 2,048 blanks: 4,000 rows of 4,000 send about 2 MB.
print("status", status, "sent 2 to 2.2 MB", 2_000_000 < sent <= 2_200_000,
      "grew under 1 MiB", large - small < 1024)
PY
expect_file st 'status 0 sent 2 to 2.2 MB True grew under 1 MiB True\n' && pass


begin "a storm of SIGCONT while a slow reader takes a 2000 x 20 screen: every sequence whole"
python3 - "$T" <<'PY' >st
import fcntl, os, pty, re, signal, struct, sys, termios, threading, time

# The usage screen on a terminal of 2000 rows of 20 columns, read slowly, while another thread
# sends SIGCONT as fast as it can. The tool's writes block and are cut short by the signal,
# and a move is sent every 29 bytes, so a byte sent between two parts of one write often
# lands inside a control sequence (in every one of 30 rounds when the handler wrote). The
# screen must be made of whole sequences and the usage text only (drawn again after each
# continue).
ROUNDS = 4
WHOLE = re.compile(rb"(?:\x1b\[[0-9;?]*[@-~]|\x1b[78]|[ -~\r\n])*")
USAGE = b"".join(line.replace(b" ", b"") for line in (
    b"Quellgate v1.0 by Tamsrick =)", b"Syntax: TIERSYNC.EXE PWRDPath",
    b"ex.: tiersync c:\\pcb\\main\\pwrd", b"This program is used by the Quellgate",
    b"Run this program every time you change the file PWRD !"))

# A sanitizer build's leak check stops the process at its exit with SIGSTOP, which a SIGCONT
# sent after it discards: the check would then wait for ever. It is left to the other cases.
env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")

def one_round():
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 2000, 20, 0, 0))
    pid = os.fork()
    if pid == 0:
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        os.execve(sys.argv[1], [sys.argv[1]], env)
    os.close(slave)
    drawing = threading.Event()
    drawing.set()
    sent = [0]
    def storm():
        while drawing.is_set():
            try:
                os.kill(pid, signal.SIGCONT)
            except ProcessLookupError:
                return
            sent[0] += 1
    sender = threading.Thread(target=storm)
    sender.start()
    shown = bytearray()
    while True:
        try:
            chunk = os.read(master, 512)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
        time.sleep(0.0005)  # the slow reader
    drawing.clear()
    sender.join()
    _, status = os.waitpid(pid, 0)
    os.close(master)
    data = bytes(shown)
    whole = WHOLE.fullmatch(data) is not None
    text = re.sub(rb"\x1b(\[[0-9;?]*[@-~]|[78])|[ \r\n]", b"", data)
    # After each continue the screen is drawn again from its start: the text is the usage
    # text begun again some times, and the last time whole.
    drawings = [b"Quellgatev1.0" + d for d in text.split(b"Quellgatev1.0")[1:]]
    redrawn = (text.startswith(b"Quellgatev1.0") and drawings[-1] == USAGE and
               all(USAGE.startswith(d) for d in drawings))
    return os.waitstatus_to_exitcode(status), whole and redrawn, sent[0]

results = [one_round() for _ in range(ROUNDS)]
print("    SIGCONT sent per round: %s" % [r[2] for r in results], file=sys.stderr)
print("rounds", ROUNDS, "ended 0", sum(r[0] == 0 for r in results),
      "whole", sum(r[1] for r in results), "storm met the drawing", all(r[2] > 100 for r in results))
PY
expect_file st 'rounds 4 ended 0 4 whole 4 storm met the drawing True\n' && pass

# A pty of its own for the cases that need a terminal on both standard streams: the tool is
# its session's foreground job, as in a terminal window. pty_run.py runs it and acts on what
# it writes.
# pty_spawn.py: the tool on a pty of its own size, for the scripts below: what it writes is
# gathered in out, and the keys, if any, are typed shortly after the start.
cat >"$ROOT/pty_spawn.py" <<'PY'
import fcntl, os, pty, select, struct, termios, time
HAND_BACK = b"\x1b7\x1b[r\x1b8\x1b[0m\x1b[?25h"
class Pty:
    def __init__(self, rows, cols, argv, keys):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
            os.execv(argv[0], argv)
        self.out = b""
        self.start = time.monotonic()
        if keys:
            time.sleep(0.2)
            os.write(self.fd, keys.encode())
    # Reads what is there within timeout: false when nothing came, or the terminal is gone.
    def read_some(self, timeout):
        r, _, _ = select.select([self.fd], [], [], timeout)
        if not r:
            return False
        try:
            self.out += os.read(self.fd, 65536)
        except OSError:
            return False
        return True
    def wait_for(self, text):
        while text.encode() not in self.out and time.monotonic() - self.start < 10:
            self.read_some(0.05)
    # Reads the rest, up to a bound, until the tool writes no more.
    def read_rest(self, timeout):
        while self.read_some(timeout) and len(self.out) < 50_000_000:
            pass
    def ends_with_hand_back(self):
        return self.out.endswith(HAND_BACK)
PY
cat >"$ROOT/pty_run.py" <<'PY'
import os, select, signal, sys, time
from pty_spawn import Pty
# argv: rows cols wait_for(text or "-") signal_after_s keys tool args...
rows, cols, wait_for, after, keys = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], float(sys.argv[4]), sys.argv[5]
p = Pty(rows, cols, sys.argv[6:], keys)
if wait_for == "-":
    time.sleep(after)            # nobody reads the terminal meanwhile
elif wait_for == "~":
    while time.monotonic() - p.start < after:   # a slow reader: a little now and then
        time.sleep(0.02)
        r, _, _ = select.select([p.fd], [], [], 0)
        if r:
            p.out += os.read(p.fd, 256)
else:
    p.wait_for(wait_for)
    time.sleep(after)
sent = time.monotonic()
os.kill(p.pid, signal.SIGTERM)
status = None
while time.monotonic() - sent < 3:
    done, st = os.waitpid(p.pid, os.WNOHANG)
    if done:
        status = st
        break
    if wait_for in "-~":
        time.sleep(0.02)         # still nobody reads: the hand-back must not wait for a reader
    else:
        p.read_some(0.02)
took = time.monotonic() - sent
p.read_rest(0.05)
how = "killed by %d" % os.WTERMSIG(status) if status is not None and os.WIFSIGNALED(status) else "status %s" % status
print(how, "within 1 s" if took < 1 else "after %.1f s" % took,
      "hand-back last" if p.ends_with_hand_back() else "no hand-back at the end")
PY

# After a stop and continue the screen counts as lost; a request to end that comes while the
# terminal takes no output must not wait for it to be drawn again. stop_cont.py runs the tool
# on a pty, waits for a text, stops and continues it, stops reading, and sends SIGTERM, and
# SIGTERM again a second later if it still runs; then it reads what the tool left.
cat >"$ROOT/stop_cont.py" <<'PY'
import os, signal, sys, time
from pty_spawn import Pty
# argv: rows cols wait_for keys tool args...
rows, cols, wait_for, keys = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
p = Pty(rows, cols, sys.argv[5:], keys)
p.wait_for(wait_for)
p.read_rest(0.2)
os.kill(p.pid, signal.SIGSTOP)
time.sleep(0.1)
os.kill(p.pid, signal.SIGCONT)
time.sleep(0.3)                  # nobody reads the terminal from here on
def ended_within(seconds):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        done, st = os.waitpid(p.pid, os.WNOHANG)
        if done:
            return st
        time.sleep(0.02)
    return None
before = len(p.out)
os.kill(p.pid, signal.SIGTERM)
status = ended_within(1)
when = "after the first request"
if status is None:
    os.kill(p.pid, signal.SIGTERM)
    status = ended_within(1)
    when = "after the second request"
if status is None:
    when = "still running"
    os.kill(p.pid, signal.SIGKILL)
    status = ended_within(5)
p.read_rest(0.1)
how = "killed by %d" % os.WTERMSIG(status) if status is not None and os.WIFSIGNALED(status) else "status %s" % status
more = len(p.out) - before
print(how, when, "little more written" if more < 4096 else "%d bytes more" % more,
      "hand-back last" if p.ends_with_hand_back() else "no hand-back at the end")
PY
# Each row: the wait | the text it is in once shown | the keys typed | the PWRD | the tool's
# prefix (prlimit for the key wait after a full disk's report).
while IFS='|' read -r wait text keys pwrd prefix; do
  begin "a request to end after a stop and continue, in $wait, the terminal taking no output"
  rm -f PWRD LEVELLIM.LST
  case $pwrd in
    fifo) mkfifo PWRD ;;
    lines) lines F 1 24 >PWRD ;;
  esac
  # shellcheck disable=SC2086 # the prefix is words, or none
  python3 "$ROOT/stop_cont.py" 200 400 "$text" "$keys" $prefix "$T" PWRD >st
  expect_file st 'killed by 15 after the first request little more written hand-back last\n' && pass
done <<ROWS
the question|(Y/N)?||lines|
a blocked FIFO opening|Working|y|fifo|
the last-resort key wait|Hit any key|y|lines|$(command -v prlimit) --fsize=0
ROWS

begin "a request to end in the pause before the last-resort key wait ends the run at once"
lines F 1 24 >PWRD
python3 "$ROOT/pty_run.py" 25 80 "Hit any key" 0.05 y "$(command -v prlimit)" --fsize=0 "$T" PWRD >st
expect_file st 'killed by 15 within 1 s hand-back last\n' && pass

# The usage screen's clear of a 1000 x 1000 terminal is about 1 MB: the writes block, or are
# cut short part-way by the signal when a slow reader takes a little now and then.
for reader in - '~'; do
  begin "a request to end while the terminal takes no output (reader $reader): ended at once"
  python3 "$ROOT/pty_run.py" 1000 1000 "$reader" 0.5 "" "$T" >st
  expect_file st 'killed by 15 within 1 s hand-back last\n' && pass
done

begin "a request to end while the opening of a FIFO PWRD blocks: no error message"
mkfifo PWRD
python3 - "$T" <<'PY' >st
import os, signal, subprocess, sys, time
p = subprocess.Popen([sys.argv[1], "PWRD"], stdin=subprocess.PIPE, stdout=open("out", "wb"))
p.stdin.write(b"y"); p.stdin.flush()
time.sleep(0.3)
p.send_signal(signal.SIGTERM)
p.wait(timeout=5)
print("status", p.returncode)
PY
expect_file st 'status -15\n' && expect_file out "$PROMPT$WORKING" && expect_absent LEVELLIM.LST &&
  pass

begin "a request to end while a read of a FIFO PWRD blocks: nothing more written, the lines kept"
mkfifo PWRD
python3 - "$T" <<'PY' >st
import os, signal, subprocess, sys, time
p = subprocess.Popen([sys.argv[1], "PWRD"], stdin=subprocess.PIPE, stdout=open("out", "wb"))
p.stdin.write(b"y"); p.stdin.flush()
w = os.open("PWRD", os.O_WRONLY)
os.write(w, b"".join(b"F%d\r\n" % k for k in range(1, 19)) + b"G1\r\nG2\r\n")
time.sleep(0.3)
p.send_signal(signal.SIGTERM)
p.wait(timeout=5)
os.close(w)
print("status", p.returncode)
PY
expect_file st 'status -15\n' && expect_file out "$PROMPT$WORKING" &&
  expect_file LEVELLIM.LST "F2${B12}F6\r\n" && pass

begin "a request to end in a blocked block write to a FIFO list: every whole line reaches it"
for _ in $(seq 1 5000); do lines F 1 18; done >PWRD
mkfifo LEVELLIM.LST
python3 - "$T" <<'PY' >st
import fcntl, os, signal, struct, subprocess, sys, termios, time
r = os.open("LEVELLIM.LST", os.O_RDONLY | os.O_NONBLOCK)
p = subprocess.Popen([sys.argv[1], "PWRD"], stdin=subprocess.PIPE, stdout=open("out", "wb"))
p.stdin.write(b"y"); p.stdin.flush()
time.sleep(0.5)                  # the pipe fills, and the tool's block write blocks
held = struct.unpack("i", fcntl.ioctl(r, termios.FIONREAD, b"\0" * 4))[0]
p.send_signal(signal.SIGTERM)
time.sleep(0.2)
os.set_blocking(r, True)
got = b""
while True:
    b = os.read(r, 65536)
    if not b:
        break
    got += b
p.wait(timeout=5)
line = b"F2" + b" " * 12 + b"F6\r\n"
whole = len(got) % len(line) == 0 and got == line * (len(got) // len(line))
print("status", p.returncode, "whole lines" if whole else "cut inside a line", "beyond the pipe" if len(got) > held else "short")
PY
expect_file st 'status -15 whole lines beyond the pipe\n' && expect_file out "$PROMPT$WORKING" && pass

# The reader stops for good: a second request ends the run at once, and what the reader finds
# in the pipe afterwards is whole lines, as each block written to a pipe ends at a line's end.
begin "two requests to end while a FIFO list's block write waits: ended at once, whole lines"
for _ in $(seq 1 5000); do lines F 1 18; done >PWRD
mkfifo LEVELLIM.LST
python3 - "$T" <<'PY' >st
import os, signal, subprocess, sys, time
r = os.open("LEVELLIM.LST", os.O_RDONLY | os.O_NONBLOCK)
p = subprocess.Popen([sys.argv[1], "PWRD"], stdin=subprocess.PIPE, stdout=open("out", "wb"))
p.stdin.write(b"y"); p.stdin.flush()
time.sleep(0.5)                  # the pipe fills, and the tool's block write blocks
p.send_signal(signal.SIGTERM)
time.sleep(0.3)
p.send_signal(signal.SIGTERM)
try:
    p.wait(timeout=0.5)
    ended = "ended at once"
except subprocess.TimeoutExpired:
    ended = "still waiting"
    p.kill()
    p.wait()
got = b""
while True:
    try:
        b = os.read(r, 65536)
    except BlockingIOError:
        break
    if not b:
        break
    got += b
line = b"F2" + b" " * 12 + b"F6\r\n"
whole = len(got) > 0 and len(got) % len(line) == 0 and got == line * (len(got) // len(line))
print("status", p.returncode, ended, "whole lines" if whole else "cut inside a line")
PY
expect_file st 'status -15 ended at once whole lines\n' && expect_file out "$PROMPT$WORKING" && pass

finish
