#!/usr/bin/env bash
# The same corpus of generated PWRD files through every build: Linux, Windows under Wine (when
# it is there) and DOS in DOSBox, each file with the answers y and N. The lists and the lines
# on redirected output must be byte-identical across the hosts. The files hold what the field
# reader must take apart: quoted fields with commas and line ends inside, blanks and TABs
# around values, NUL bytes, a Ctrl-Z, CR-only and LF-only line ends, long fields, bytes 80h to
# FFh, lists of many blocks, and data that ends inside a record.
# Usage: corpus.sh LINUX-TOOL DOS-BUILD-DIR [WINDOWS-EXE]. Exit 77 without dosbox or the Linux
# tool; without Wine or the exe, the Windows build is left out and said so.
set -u
here=$(cd "$(dirname "$0")" && pwd)
linux=${1:?usage: corpus.sh LINUX-TOOL DOS-BUILD-DIR [WINDOWS-EXE]}
dos_build=$(cd "${2:?usage: corpus.sh LINUX-TOOL DOS-BUILD-DIR [WINDOWS-EXE]}" && pwd)
windows=${3:-}
command -v dosbox >/dev/null || { echo "skipped: no dosbox"; exit 77; }
[ -x "$linux" ] || { echo "skipped: no Linux tool at $linux"; exit 77; }
linux=$(realpath "$linux")
root=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-dos-corpus.XXXXXX")
trap 'rm -rf "$root"' EXIT

# The corpus, the same bytes on every run (seeded), files P01 to P30.
mkdir "$root/corpus"
python3 - "$root/corpus" <<'PY'
import os, random, sys
out = sys.argv[1]
rng = random.Random(18)
def value():
    kind = rng.randrange(12)
    if kind == 0: return b""
    if kind == 1: return b'"' + bytes(rng.choice(b"ab ,\r\n\t9") for _ in range(rng.randrange(1, 12))) + b'"'
    if kind == 2: return b" \t " + str(rng.randrange(1000)).encode() + b"   "
    if kind == 3: return bytes(rng.randrange(0x80, 0x100) for _ in range(rng.randrange(1, 6)))
    if kind == 4: return b"A\x00B" + str(rng.randrange(99)).encode()
    if kind == 5: return bytes(rng.choice(b"xyz") for _ in range(rng.randrange(256, 1200)))
    if kind == 6: return b"\"10,20\""  # one field; unquoted it is two (file P21)
    return str(rng.randrange(100000)).encode()
def record(end):
    return b"".join(value() + end for _ in range(18))
files = []
for n in range(30):
    end = [b"\r\n", b"\r\n", b"\r\n", b"\r", b","][n % 5]
    data = b"".join(record(end) for _ in range(rng.randrange(0, 60)))
    if n % 7 == 3: data += record(end)[: rng.randrange(1, 40)]  # ends inside a record
    if n % 11 == 5: data = data[: len(data) // 2] + b"\x1a" + data[len(data) // 2 :]
    if n == 29: data = b"one\nline\nends\n" * 40  # LF-only: one long field
    files.append(data)
files[0] = b""
files[20] = b"10,20\r\n" + files[20]  # two fields: every later one moves a place
for n, data in enumerate(files, 1):
    with open(os.path.join(out, "P%02d" % n), "wb") as f:
        f.write(data)
PY
names=$(cd "$root/corpus" && ls)

# Linux (and Windows): one run each in a scratch directory; the list and the output kept.
run_host() {  # HOST COMMAND...
  local host=$1 name a
  shift
  mkdir -p "$root/$host/run"
  for name in $names; do
    for a in y N; do
      (cd "$root/$host/run" && rm -f LEVELLIM.LST &&
        printf '%s' "$a" | "$@" "$(path_of "$host" "$name")" >"../$name$(tag $a).OUT" 2>>"../errors"
        [ -e LEVELLIM.LST ] && cp LEVELLIM.LST "../$name$(tag $a).LST")
    done
  done
}
# Results are named by the answer in upper case, as DOS names the files it creates.
tag() { echo "$1" | tr a-z A-Z; }
path_of() { if [ "$1" = windows ]; then echo "Z:$root/corpus/$2"; else echo "$root/corpus/$2"; fi; }

started=$(date +%s%N)
run_host linux "$linux"
echo "linux: $(( ($(date +%s%N) - started) / 1000000 )) ms"
hosts=(linux)
if [ -n "$windows" ] && [ -f "$windows" ] && command -v wine >/dev/null && "$here/../../../tools/wine-run.sh"; then
  started=$(date +%s%N)
  run_host windows "$here/../../../tools/wine-run.sh" "$(realpath "$windows")"
  echo "windows: $(( ($(date +%s%N) - started) / 1000000 )) ms"
  hosts+=(windows)
else
  echo "SKIPPED  the Windows build in the corpus: no Wine or no exe (${windows:-none given})"
fi

# DOS: every run in one batch of one DOSBox start, the list copied after each.
mkdir -p "$root/dos/c"
cp "$dos_build/TIERSYNC.COM" "$root/corpus"/P* "$root/dos/c/"
printf 'y' >"$root/dos/c/Y.TXT"
printf 'N' >"$root/dos/c/N.TXT"
{
  printf '@echo off\r\nmd RUN\r\ncd RUN\r\n'
  for name in $names; do
    for a in y N; do
      printf 'if exist LEVELLIM.LST del LEVELLIM.LST\r\n'
      printf 'C:\\TIERSYNC.COM C:\\%s <C:\\%s.TXT >C:\\%s%s.OUT\r\n' "$name" "$(tag $a)" "$name" "$(tag $a)"
      printf 'if exist LEVELLIM.LST copy LEVELLIM.LST C:\\%s%s.LST >NUL\r\n' "$name" "$(tag $a)"
    done
  done
  printf 'cd \\\r\necho end>END.TXT\r\n'
} >"$root/dos/c/RUN.BAT"
started=$(date +%s%N)
"$here/dosbox-run.sh" -t 120 "$root/dos/c"
echo "dos: $(( ($(date +%s%N) - started) / 1000000 )) ms, one start"
[ -e "$root/dos/c/END.TXT" ] || { echo "FAIL  the DOS batch did not finish"; exit 1; }
mv "$root/dos/c"/*.OUT "$root/dos/c"/*.LST "$root/dos/" 2>/dev/null
hosts+=(dos)

PASS=0
FAIL=0
errors=0
for name in $names; do
  for a in Y N; do
    ok=1
    for kind in LST OUT; do
      for host in "${hosts[@]:1}"; do
        if ! cmp -s "$root/linux/$name$a.$kind" "$root/$host/$name$a.$kind"; then
          ok=0
          echo "FAIL  $name answer $a: $host's $kind differs from Linux's"
          cmp "$root/linux/$name$a.$kind" "$root/$host/$name$a.$kind" 2>&1 | head -2 | sed 's/^/    /'
        fi
      done
    done
    grep -q 'Error while' "$root/linux/$name$a.OUT" && errors=$((errors + 1))
    if [ $ok = 1 ]; then PASS=$((PASS + 1)); else FAIL=$((FAIL + 1)); fi
  done
done
bytes=$(cat "$root/linux"/*.LST | wc -c)
echo "hosts: ${hosts[*]}; $PASS identical, $FAIL differing; $errors runs end in the error message; $bytes bytes of lists"
# The corpus must hold both ends, or it tests half of what it should.
[ "$errors" -gt 0 ] && [ "$errors" -lt $((PASS + FAIL)) ] || { echo "FAIL  the corpus lacks an end"; exit 1; }
if [ "$FAIL" -gt 0 ]; then
  for host in "${hosts[@]}"; do
    [ -s "$root/$host/errors" ] && { echo "$host's standard error:"; sed 's/^/    /' "$root/$host/errors" | head -20; }
  done
fi
[ "$FAIL" -eq 0 ]
