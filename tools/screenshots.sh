#!/usr/bin/env bash
# Makes the pictures of the screen in docs/images/ from real runs of the built tools, on a
# virtual X display (Xvfb):
#   terminal-usage.png, terminal-question.png, terminal-done.png: the Linux build in xterm;
#   dos-usage.png, dos-question.png, dos-done.png: TIERSYNC.COM in DOSBox.
# Each run is the one a user makes: no argument (the usage screen), then the sample PWRD, its
# question, and the key Y pressed on the keyboard (xdotool's XTEST key, as a keyboard gives
# it), which ends in "Done!". Each window is captured with xwd and turned into a PNG by
# ImageMagick's convert, without time stamps, so that the same screen gives the same file.
# Usage: tools/screenshots.sh [LINUX-BUILD-DIR [DOS-BUILD-DIR]]   (default: build, build-dos)
# Needs Xvfb (xvfb), xterm, xwd (x11-apps), xdpyinfo (x11-utils), xdotool, convert (imagemagick), dosbox, and the
# DejaVu fonts (fonts-dejavu-core). Not part of CI: run it after a change to what the tool
# draws, look at the pictures, and commit them.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
linux=$(realpath "${1:-$src/build}")
dos=$(realpath "${2:-$src/build-dos}")
out=$src/docs/images
tool=$linux/tiersync
com=$dos/TIERSYNC.COM
for need in Xvfb xterm xwd xdotool convert dosbox; do
  command -v "$need" >/dev/null || { echo "$0: $need is missing" >&2; exit 1; }
done
[ -x "$tool" ] || { echo "$0: no $tool: build it first" >&2; exit 1; }
[ -f "$com" ] || { echo "$0: no $com: build the DOS preset first" >&2; exit 1; }

work=$(mktemp -d /tmp/tiersync-shots-XXXXXX)
pids=()
cleanup() {
  for pid in ${pids[@]+"${pids[@]}"}; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"

# A display of its own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=:$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "$0: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# capture WINDOW NAME: the window as docs/images/NAME.png.
capture() {
  xwd -silent -id "$1" >"$work/$2.xwd"
  convert "$work/$2.xwd" -strip -define png:exclude-chunks=date,time "$out/$2.png"
  echo "docs/images/$2.png: $(identify -format '%wx%h' "$out/$2.png")"
}

# window PID: the id of the first window the process PID maps, once it is there.
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "$0: no window of process $1" >&2
  exit 1
}

# press WINDOW KEY: the key, typed into the window as a keyboard types it.
press() {
  xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers "$2"
}

# The Linux build in an 80 x 12 xterm, in a clean environment with a plain shell prompt after
# the tool. term_start ARGUMENT...: starts it, gives back the xterm's process id.
mkdir "$work/run"
cp "$src/samples/PWRD" "$work/run/PWRD"
term_start() {
  # shellcheck disable=SC2016 # expanded by the shell in the xterm
  local inner='cd "$1" && shift && tiersync "$@"; PS1="$ " exec bash --norc --noprofile -i'
  env -i DISPLAY="$DISPLAY" HOME="$work" PATH="$linux:/usr/bin:/bin" TERM=xterm LANG=C.UTF-8 \
    xterm -geometry 80x12 -fa 'DejaVu Sans Mono' -fs 12 -bg black -fg grey75 +sb -b 8 \
    -xrm 'XTerm*cursorBlink: false' -title tiersync \
    -e bash --norc --noprofile -c "$inner" \
    bash "$work/run" "$@" >/dev/null 2>&1 &
  echo $!
}

echo "the Linux build in xterm"
pid=$(term_start)
pids+=("$pid")
id=$(window "$pid")
sleep 1.5
capture "$id" terminal-usage
kill "$pid"

pid=$(term_start PWRD)
pids+=("$pid")
id=$(window "$pid")
sleep 1.5
capture "$id" terminal-question
press "$id" y
sleep 1.5
capture "$id" terminal-done
kill "$pid"
cmp -s "$work/run/LEVELLIM.LST" "$src/samples/LEVELLIM.LST" ||
  { echo "$0: the xterm run did not write the sample's list" >&2; exit 1; }

# TIERSYNC.COM in DOSBox's window: C: holds the tool and the sample; the usage screen, then
# the question, then the key.
mkdir "$work/c"
cp "$com" "$work/c/TIERSYNC.COM"
cp "$src/samples/PWRD" "$work/c/PWRD"
dos_start() {
  cat >"$work/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
[render]
aspect=false
scaler=none
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cycles=fixed 100000
[mixer]
nosound=true
[dos]
keyboardlayout=none
[autoexec]
mount c $work/c
c:
$1
CONF
  HOME=$work SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" -noconsole \
    >"$work/dosbox.log" 2>&1 &
  echo $!
}

echo "TIERSYNC.COM in DOSBox"
pid=$(dos_start TIERSYNC)
pids+=("$pid")
id=$(window "$pid")
sleep 3
capture "$id" dos-usage
kill "$pid"

pid=$(dos_start 'TIERSYNC PWRD')
pids+=("$pid")
id=$(window "$pid")
sleep 3
capture "$id" dos-question
press "$id" y
sleep 2
capture "$id" dos-done
kill "$pid"
cmp -s "$work/c/LEVELLIM.LST" "$src/samples/LEVELLIM.LST" ||
  { echo "$0: the DOSBox run did not write the sample's list" >&2; exit 1; }
echo "pictures made; look at each before committing them"
