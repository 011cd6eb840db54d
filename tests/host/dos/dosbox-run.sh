#!/usr/bin/env bash
# Runs DIR/RUN.BAT in DOSBox with no display and no sound: DIR is mounted as C:, the batch is
# run with CALL (without it the EXIT after it never runs) and DOSBox ends. DOSBox always exits
# 0, so a caller judges the run by the files the batch wrote.
# Usage: dosbox-run.sh [-t SECONDS] [-c CYCLES] [-k CORE] [-x LINE]... DIR
#   -t  bound on the whole start (default 60); on expiry DOSBox is killed and this exits 124
#   -c  emulated instructions a millisecond (default 100000)
#   -k  DOSBox's CPU core: normal (the default) or simple, its core for real-mode programs
#   -x  an [autoexec] line run before the batch, e.g. an imgmount (see make-image.sh)
# DOSBox's own messages go to the file that DOSBOX_LOG names (default: none kept).
set -euo pipefail
limit=60
cycles=100000
core=normal
extra=()
while getopts t:c:k:x: opt; do
  case $opt in
    t) limit=$OPTARG ;;
    c) cycles=$OPTARG ;;
    k) core=$OPTARG ;;
    x) extra+=("$OPTARG") ;;
    *) echo "usage: $0 [-t SECONDS] [-c CYCLES] [-k CORE] [-x LINE]... DIR" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: $0 [-t SECONDS] [-c CYCLES] [-k CORE] [-x LINE]... DIR" >&2; exit 2; }
case $cycles in '' | *[!0-9]*) echo "$0: -c takes a number" >&2; exit 2 ;; esac
case $core in normal | simple) ;; *) echo "$0: -k takes normal or simple" >&2; exit 2 ;; esac
dir=$(realpath "$1")
[ -f "$dir/RUN.BAT" ] || { echo "$0: no RUN.BAT in $dir" >&2; exit 2; }
case $dir in *[[:space:]\"]*) echo "$0: $dir: DOSBox's mount takes no blank or quote" >&2; exit 2 ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-dosbox.XXXXXX")
trap 'rm -rf "$work"' EXIT
# cycles=fixed 100000 (the default): fast enough for file work, and the timer still ticks near
# real time.
{
  cat <<CONF
[sdl]
fullscreen=false
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=$core
cputype=auto
cycles=fixed $cycles
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
mididevice=none
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
serial3=disabled
serial4=disabled
[dos]
keyboardlayout=none
[autoexec]
mount c $dir
CONF
  for line in ${extra[@]+"${extra[@]}"}; do printf '%s\n' "$line"; done
  printf 'c:\ncall RUN.BAT\nexit\n'
} >"$work/dosbox.conf"

# A home of its own: DOSBox writes its default configuration file there on first start.
rc=0
HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout -k 5 "$limit" dosbox -conf "$work/dosbox.conf" -noconsole \
  >"${DOSBOX_LOG:-/dev/null}" 2>&1 || rc=$?
exit $rc
