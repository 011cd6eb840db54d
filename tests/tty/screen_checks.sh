# shellcheck shell=bash disable=SC2034  # USAGE, Q: for the sourcing scripts
# The checks of a tmux pane that both terminal scripts share: the whole screen row by row,
# the cursor, and the texts the tool shows there. The script that sources this defines
# screen (the pane's rows) and cursor ("x y visible").

# expect_screen "row1" "row2" ...: the whole screen, rows after the given ones blank.
expect_screen() {
  local want got
  want=$(printf '%s\n' "$@"; for _ in $(seq $(($# + 1)) 25); do echo; done)
  got=$(screen)
  if [ "$got" != "$want" ]; then
    fail "screen differs"
    diff <(echo "$want") <(echo "$got") | sed 's/^/    /' | head -20
    return 1
  fi
}

expect_cursor() {
  local got
  got=$(cursor)
  [ "$got" = "$1" ] || { fail "cursor is '$got', wanted '$1' (x y visible)"; return 1; }
}

# The usage screen's rows as tmux shows them (trailing blanks are not kept), and the prompt.
USAGE=()
for line in "${USAGE_LINES[@]}"; do USAGE+=("${line%"${line##*[! ]}"}"); done
Q=$PROMPT_LINE
