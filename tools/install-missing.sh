#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing, in one apt-get run; nothing
# when all are there. Usage: install-missing.sh [apt-get install options --] PACKAGE...
set -euo pipefail
options=()
if [[ " $* " == *" -- "* ]]; then
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
fi
export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  apt-get install -y "${options[@]}" "${missing[@]}"
fi
