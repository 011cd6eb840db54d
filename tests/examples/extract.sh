# shellcheck shell=bash
# The script examples of the user documents, as the documents give them, for the tests that
# run them (sh.sh, cmd.sh, dos.sh): each example is one fenced block of README.md, found by its
# first line, and every other document that gives it must give the same lines.
# . extract.sh; example FIRST-LINE: prints README.md's block that starts with FIRST-LINE.
# same_in FIRST-LINE FILE [INDENT]: fails, naming FILE, unless FILE holds the same lines, each
# indented by INDENT blanks (0 unless given), as one run of lines.
EXAMPLES_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

example() {
  awk -v first="$1" '
    /^```/ { if (on) exit; fence = 1; next }
    fence && $0 == first { on = 1 }
    { fence = 0 }
    on { print }
  ' "$EXAMPLES_SRC/README.md"
}

same_in() {
  local want indent=${3:-0}
  want=$(example "$1" | sed "s/^/$(printf '%*s' "$indent" '')/; s/ *\$//")
  [ -n "$want" ] || { echo "README.md has no example that starts with $1"; return 1; }
  if ! tr -d '\r' <"$2" | python3 -c '
import sys
want, text = sys.argv[1], sys.stdin.read()
sys.exit(0 if want + "\n" in text else 1)' "$want"; then
    echo "$2 does not give README.md's example that starts with $1, as README.md gives it:"
    echo "$want"
    return 1
  fi
}
