# Shared helpers for the end-to-end scripts: a scratch directory per case, byte-exact
# comparisons that hex-dump both sides on a difference, and a pass/fail tally.
set -u
TOOL=$(realpath "$1")
PASS=0
FAIL=0
ROOT=$(mktemp -d /tmp/tiersync-e2e-XXXXXX)
chmod 755 "$ROOT"
trap 'rm -rf "$ROOT"' EXIT
CASE=""

# Starts a case in a fresh scratch directory, which becomes the current directory.
begin() {
  CASE="$1"
  DIR="$ROOT/$(printf '%03d' $((PASS + FAIL)))"
  mkdir -p "$DIR"
  chmod 777 "$DIR"
  cd "$DIR" || exit 1
}

fail() {
  FAIL=$((FAIL + 1))
  printf 'FAIL  %s: %s\n' "$CASE" "$1"
}

pass() {
  PASS=$((PASS + 1))
  printf 'ok    %s\n' "$CASE"
}

# expect_file FILE EXPECTED-BYTES (printf format, no arguments)
expect_file() {
  local want
  want=$(mktemp "$ROOT/want.XXXXXX")
  # shellcheck disable=SC2059
  printf "$2" >"$want"
  if [ ! -e "$1" ]; then
    fail "$1 does not exist"
    return 1
  fi
  if ! cmp -s "$1" "$want"; then
    fail "$1 differs"
    echo "  want:"; od -An -c "$want" | sed 's/^/    /' | head -20
    echo "  got:";  od -An -c "$1" | sed 's/^/    /' | head -20
    return 1
  fi
  return 0
}

expect_absent() {
  if [ -e "$1" ]; then
    fail "$1 exists"
    return 1
  fi
  return 0
}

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

PROMPT='Do you use batch limits (Pcbsetup_B_B_PWRD for details) (Y/N)?\r\n'
WORKING='Working... please wait...\r\n'
DONE='Done!\r\n'
ERROR='\r\nError while reading file or file not found!\r\n'
B12='            '

# with_deadline SECS CMD...: runs CMD (a function too), ended by SIGKILL if it is not done
# within SECS seconds; gives its status, 137 when the deadline ended it.
with_deadline() {
  local secs=$1 pid dog st
  shift
  "$@" &
  pid=$!
  ( sleep "$secs"; kill -9 "$pid" 2>/dev/null ) &
  dog=$!
  wait "$pid"; st=$?
  kill "$dog" 2>/dev/null
  wait "$dog" 2>/dev/null
  return "$st"
}

finish() {
  printf '\n%d passed, %d failed\n' "$PASS" "$FAIL"
  [ "$FAIL" -eq 0 ]
}
