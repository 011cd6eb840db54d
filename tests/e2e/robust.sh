#!/usr/bin/env bash
# Robustness of the process on large and hostile input: a 1 GB PWRD streamed through a pipe
# (the list checked by digest, so no disk is needed), a 100 MB line that must fail at the
# field limit without reading on, a file of quotes, NULs and Ctrl-Z, and memory that does not
# grow with the number of records.
. "$(dirname "$0")/lib.sh"
T="$TOOL"
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }

# One 1 MiB chunk of whole records, and the list lines that it gives.
python3 - "$ROOT" <<'PY'
import sys
root = sys.argv[1]
rec = b''.join(b'%d\r\n' % f if f not in (2, 6) else (b'LVL%d\r\n' % f if f == 2 else b'"6,0"\r\n') for f in range(1, 19))
n = (1 << 20) // len(rec)
open(root + '/chunk', 'wb').write(rec * n)
open(root + '/chunk.lst', 'wb').write((b'LVL2' + b' ' * 12 + b'6,0\r\n') * n)
PY

begin "1 GB PWRD through a pipe: every line, exit 0"
mkfifo LEVELLIM.LST
sha256sum <LEVELLIM.LST >got &
reader=$!
start=$SECONDS
printf 'y' | "$T" <(for _ in $(seq 1024); do cat "$ROOT/chunk"; done) >out; st=$?
wait $reader
want=$(for _ in $(seq 1024); do cat "$ROOT/chunk.lst"; done | sha256sum)
echo "    1 GiB converted in $((SECONDS - start)) s"
expect_status $st 0 && expect_file out "$PROMPT$WORKING$DONE" &&
  { [ "$(cat got)" = "$want" ] || { fail "list digest differs"; false; }; } && pass

begin "100 MB line without CR: fails at the field limit at once"
mkfifo PWRD
(trap '' PIPE; head -c 100000000 /dev/zero | tr '\0' x | dd of=PWRD bs=65536 2>dd.log) 2>/dev/null &
writer=$!
printf 'y' | timeout 20 "$T" PWRD >out; st=$?
wait $writer 2>/dev/null
taken=$(grep -oE '^[0-9]+ bytes' dd.log | cut -d' ' -f1 || true)
echo "    the writer got ${taken:-?} bytes into the pipe before the tool stopped reading"
expect_status $st 0 && expect_file out "$PROMPT$WORKING$ERROR" && expect_file LEVELLIM.LST '' &&
  { [ "${taken:-100000000}" -lt 1000000 ] || { fail "the tool read on: $taken bytes"; false; }; } && pass

begin "quotes, NULs and Ctrl-Z: the bytes the rules give"
python3 - <<'PY'
import random
random.seed(7)
out = bytearray()
for r in range(2000):
    for f in range(1, 19):
        v = bytes(random.choice(b'ab"\x00 ,') for _ in range(random.randint(0, 6)))
        out += b'"' + v.replace(b'"', b'') + b'"\r\n' if f % 3 == 0 else v.replace(b'"', b'').replace(b',', b'') + b'\r\n'
open('PWRD', 'wb').write(bytes(out) + b'\x1a' + b'"never read' * 100)
PY
printf 'y' | "$T" PWRD >out
python3 - <<'PY' >want
import sys
data = open('PWRD', 'rb').read().split(b'\x1a')[0]
fields = []
for line in data.split(b'\r\n')[:-1]:
    v = line.replace(b'\x00', b'')
    if v.startswith(b'"'):
        v = v[1:-1]
    else:
        v = v.strip(b' \t') if v.strip(b' \t')[:1] != b'"' else v
        v = v.lstrip(b' \t').rstrip(b' ')
    fields.append(v)
out = b''.join(fields[i + 1] + b' ' * 12 + fields[i + 5] + b'\r\n' for i in range(0, len(fields), 18))
sys.stdout.buffer.write(out)
PY
expect_file out "$PROMPT$WORKING$DONE" && { cmp -s LEVELLIM.LST want || { fail "list differs"; false; }; } && pass

begin "memory does not grow with the number of records"
cat "$ROOT/chunk" "$ROOT/chunk" >small
for _ in $(seq 200); do cat "$ROOT/chunk"; done >large
rss() { printf 'y' | /usr/bin/time -f '%M' "$T" "$1" 2>&1 >/dev/null | tail -1; }
if [ -x /usr/bin/time ]; then
  a=$(rss small); b=$(rss large)
  echo "    peak RSS: $a KiB for 2 MiB, $b KiB for 200 MiB"
  { [ $((b - a)) -le 256 ] || { fail "peak RSS grew from $a to $b KiB"; false; }; } && pass
else
  echo "    /usr/bin/time missing: memory not measured"; pass
fi

begin "open files do not grow with the number of records"
mkfifo feed
printf 'y' | "$T" feed >out &
pid=$!
exec 7>feed
cat "$ROOT/chunk" >&7
sleep 0.2
early=$(ls "/proc/$pid/fd" | wc -l)
for _ in $(seq 50); do cat "$ROOT/chunk"; done >&7
sleep 0.2
late=$(ls "/proc/$pid/fd" | wc -l)
exec 7>&-
wait $pid
echo "    open descriptors: $early after 1 MiB, $late after 51 MiB"
expect_file out "$PROMPT$WORKING$DONE" &&
  { [ "$early" = "$late" ] || { fail "descriptors grew from $early to $late"; false; }; } && pass

finish
