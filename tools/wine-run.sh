#!/usr/bin/env bash
# Runs a cross-built Windows exe under Wine, in a private prefix that is made once.
# TIERSYNC_WINEPREFIX names the prefix; the default is a scratch folder per user.
set -euo pipefail
export WINEPREFIX=${TIERSYNC_WINEPREFIX:-${TMPDIR:-/tmp}/tiersync-wine-$(id -u)}
export WINEDEBUG=-all
# No Mono or Gecko: their install prompts would stop an unattended boot, and nothing needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# The first boot takes seconds; a lock keeps parallel tests from booting the prefix twice.
if [ ! -f "$WINEPREFIX/.tiersync-booted" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.tiersync-booted" ]; then
      wine wineboot --init >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.tiersync-booted"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

[ $# -gt 0 ] || exit 0  # with no program: just make the prefix
# A server that outlives the gaps between runs. With Wine's default of 3 s an idle server
# ends between two cases, and a run that starts while it ends fails with "recvmsg:
# Connection reset by peer". Exit status 2: a server is running already.
wineserver -p30 || [ $? -eq 2 ]
exec wine "$@"
