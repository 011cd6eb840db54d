# shellcheck shell=bash disable=SC2034  # TOOL and the texts: for the sourcing scripts
# The one harness of the end-to-end scripts of every host: a pass/fail tally, byte-exact
# comparisons that hex-dump both sides on a difference, and the tool's texts.
# . lib.sh TOOL: each case runs the tool in a scratch directory of its own (begin).
# . lib.sh --judge: a DOS batch has already run the cases, and each is judged by the files
# that it left there; the sourcing script has set root, its scratch directory.
set -u
if [ "${1-}" = --judge ]; then
  # shellcheck disable=SC2154  # root: set by the sourcing script
  ROOT=$root
  JUDGE=1
else
  TOOL=$(realpath "$1")
  ROOT=$(mktemp -d /tmp/tiersync-e2e-XXXXXX)
  chmod 755 "$ROOT"
  trap 'rm -rf "$ROOT"' EXIT
  JUDGE=0
fi
PASS=0
FAIL=0
CASE=""
VERDICT=1  # the case begun last has passed, failed or been skipped

# Starts a case; unless judging, in a fresh scratch directory, which becomes the current
# directory.
begin() {
  verdict_given
  CASE="$1"
  VERDICT=0
  [ "$JUDGE" = 0 ] || return 0
  DIR="$ROOT/$(printf '%03d' $((PASS + FAIL)))"
  mkdir -p "$DIR"
  chmod 777 "$DIR"
  cd "$DIR" || exit 1
}

fail() {
  FAIL=$((FAIL + 1))
  VERDICT=1
  printf 'FAIL  %s: %s\n' "$CASE" "$1"
}

pass() {
  PASS=$((PASS + 1))
  VERDICT=1
  printf 'ok    %s\n' "$CASE"
}

# A begun case that cannot run here: it is named, and counts as neither.
skip() {
  VERDICT=1
  printf 'skipped: %s: %s\n' "$CASE" "$1"
}

# A case must end in a verdict: one whose last check failed without a message of its own
# (a bare test before "&& pass") fails here, instead of passing unseen.
verdict_given() {
  [ "$VERDICT" = 1 ] || fail "a check failed (it gave no message of its own)"
}

# expect_file FILE EXPECTED-BYTES (printf format, no arguments)
expect_file() {
  local want
  want=$(mktemp "$ROOT/want.XXXXXX")
  # shellcheck disable=SC2059
  printf "$2" >"$want"
  if [ ! -e "$1" ]; then
    fail "${1#"$ROOT"/} does not exist"
    return 1
  fi
  if ! cmp -s "$1" "$want"; then
    fail "${1#"$ROOT"/} differs"
    echo "  want:"; od -An -c "$want" | sed 's/^/    /' | head -20
    echo "  got:";  od -An -c "$1" | sed 's/^/    /' | head -20
    return 1
  fi
  return 0
}

# expect_lines FILE LINE...: FILE holds exactly these lines, each ended by CR LF (none: empty).
expect_lines() {
  local file=$1 want
  shift
  want=$(mktemp "$ROOT/want.XXXXXX")
  [ $# -eq 0 ] || printf '%s\r\n' "$@" >"$want"
  if [ ! -e "$file" ]; then
    fail "${file#"$ROOT"/} does not exist"
    return 1
  fi
  if ! cmp -s "$file" "$want"; then
    fail "${file#"$ROOT"/} differs"
    diff <(tr -d '\r' <"$want") <(tr -d '\r' <"$file") | head -20 | sed 's/^/    /'
    return 1
  fi
  return 0
}

expect_absent() {
  if [ -e "$1" ]; then
    fail "${1#"$ROOT"/} exists"
    return 1
  fi
  return 0
}

# The first line of FILE that begins with PREFIX, without its CR.
line_of() { tr -d '\r' <"$1" 2>/dev/null | grep -m1 "^$2"; }

expect_status() {
  if [ "$1" != "$2" ]; then
    fail "exit status $1, wanted $2"
    return 1
  fi
  return 0
}

# Writes n numbered lines "<prefix>1" .. "<prefix>n", each ended by CR LF.
lines() {
  local i
  for i in $(seq "$2" "$3"); do printf '%s%d\r\n' "$1" "$i"; done
}

# The tool's texts as lines, without their CR LF (for expect_lines)...
PROMPT_LINE='Do you use batch limits (Pcbsetup_B_B_PWRD for details) (Y/N)?'
WORKING_LINE='Working... please wait...'
DONE_LINE='Done!'
ERROR_LINE='Error while reading file or file not found!'
USAGE_LINES=('Quellgate v1.0 by Tamsrick =)' 'Syntax: TIERSYNC.EXE PWRDPath'
  'ex.: tiersync c:\pcb\main\pwrd' '' 'This program is used by the Quellgate    '
  'Run this program every time you change the file PWRD !' '')
# The last-resort report: its kind, then this, then the address.
REPORT_AT=' in line No line number in module TIERSYNC at address '
# ... and as printf formats of the bytes that the tool writes (for expect_file).
PROMPT="$PROMPT_LINE\r\n"
WORKING="$WORKING_LINE\r\n"
DONE="$DONE_LINE\r\n"
ERROR="\r\n$ERROR_LINE\r\n"
USAGE_TEXT=$(printf '%s\\r\\n' "${USAGE_LINES[@]//\\/\\\\}")
# The twelve blanks between the two fields of a list line.
B12='            '

# with_deadline SECS CMD...: runs CMD (a function too), ended by SIGKILL if it is not done
# within SECS seconds; gives its status, 137 when the deadline ended it.
with_deadline() {
  local secs=$1 pid dog st
  shift
  "$@" &
  pid=$!
  # The watchdog's sleep outlives the kill below: it must not hold the caller's output open.
  ( exec >/dev/null 2>&1; sleep "$secs"; kill -9 "$pid" ) &
  dog=$!
  wait "$pid"; st=$?
  kill "$dog" 2>/dev/null
  wait "$dog" 2>/dev/null
  return "$st"
}

# A Unix path as Windows names it, on Wine's Z: drive.
win_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# dos_call_site ELF SYMBOL: the offset of the INT 21h in the DOS build's function SYMBOL (a
# prefix of its mangled name), as ELF's disassembly shows it; nothing when it has none.
dos_call_site() {
  local at
  at=$(objdump -d -Maddr16,data16 "$1" | awk -v fn="<$2" '
    /^[0-9a-f]+ <.*>:$/ { inside = index($0, fn) > 0 }
    inside && /int +\$0x21/ { sub(":", "", $1); print $1; exit }')
  [ -n "$at" ] && printf '%04X' $((16#$at))
}

# The two halves of a DOS run of the tool through INPOS.COM, for the DOSBox and the FreeDOS
# runners. dos_input FILE puts standard input into FILE, as the run reads it (/dev/null as an
# empty file), and prints where a file input's offset stood (nothing for a pipe or NUL).
dos_input() {
  if [ /dev/stdin -ef /dev/null ]; then
    : >"$1"
  elif [ -f /dev/stdin ]; then
    local offset
    offset=$(python3 -c 'import os; print(os.lseek(0, 0, os.SEEK_CUR))')
    tail -c +$((offset + 1)) /proc/self/fd/0 >"$1"
    echo "$offset"
  else
    cat >"$1"
  fi
}

# dos_result POS-FILE [OFFSET]: returns the tool's exit code from INPOS's report (125 when
# INPOS could not run the tool), and moves a file input's offset, as dos_input printed it, on
# by as many bytes as the tool took, as a shell's shared offset would be.
dos_result() {
  local got code pos
  got=$(tr -d '\r' <"$1" 2>/dev/null)
  [ -n "$got" ] || return 125
  code=$((16#$(echo "$got" | awk '{print $2}')))
  pos=$((16#$(echo "$got" | awk '{print $4}')))
  if [ -n "${2:-}" ]; then
    python3 -c 'import os, sys; os.lseek(0, int(sys.argv[1]), os.SEEK_SET)' $(($2 + pos))
  fi
  return "$code"
}

finish() {
  verdict_given
  printf '\n%d passed, %d failed\n' "$PASS" "$FAIL"
  [ "$FAIL" -eq 0 ]
}
