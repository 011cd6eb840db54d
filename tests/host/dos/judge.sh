# shellcheck shell=bash disable=SC2154  # root: the scratch directory of the sourcing script
# The judging half of a DOS test script: DOSBox has run the whole batch, and each case is
# then judged by the files it left. The script that sources this sets root, its scratch
# directory. A pass/fail tally, and byte-exact comparisons of the DOS text files.
PASS=0
FAIL=0
CASE=
begin() { CASE=$1; }
pass() { PASS=$((PASS + 1)); printf 'ok    %s\n' "$CASE"; }
fail() { FAIL=$((FAIL + 1)); printf 'FAIL  %s: %s\n' "$CASE" "$1"; }
# expect FILE LINE...: FILE holds exactly these lines, each ended by CR LF (none: empty).
expect() {
  local file=$1 want
  shift
  want=$(mktemp "$root/want.XXXXXX")
  [ $# -eq 0 ] || printf '%s\r\n' "$@" >"$want"
  if [ ! -e "$file" ]; then fail "${file#"$root"/} missing"; return 1; fi
  if ! cmp -s "$file" "$want"; then
    fail "${file#"$root"/} differs"
    diff <(tr -d '\r' <"$want") <(tr -d '\r' <"$file") | head -20 | sed 's/^/    /'
    return 1
  fi
}
absent() { [ ! -e "$1" ] || { fail "${1#"$root"/} exists"; return 1; }; }
# The first line of FILE that begins with PREFIX, without its CR.
line_of() { tr -d '\r' <"$1" 2>/dev/null | grep -m1 "^$2"; }
finish() {
  printf '\n%d passed, %d failed\n' "$PASS" "$FAIL"
  [ "$FAIL" -eq 0 ]
}
