#!/usr/bin/env bash
# Checks that each file is plain text, with none of Markdown's marks left: no heading marks, no
# code marks, no emphasis, no links, no link reference lines.
# Usage: plain-text.sh FILE...   (exit 1 and a line for each mark found)
set -uo pipefail
bad=0
for file in "$@"; do
  if grep -nE '^#|`|\*\*|\]\(|^\[[^]]*\]: ' "$file"; then
    echo "$file: Markdown marks on the lines above"
    bad=1
  fi
done
exit $bad
