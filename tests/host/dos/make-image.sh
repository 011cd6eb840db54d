#!/usr/bin/env bash
# Makes a small FAT floppy image for DOSBox and prints the [autoexec] line that mounts it:
#   make-image.sh [-d LETTER] [-l KB] IMAGE SIZE-KB [FILE...]
#   -d  the drive letter in the printed line (default D)
#   -l  fill the image with FILLER.BIN until only KB kilobytes stay free (a nearly full disk)
# SIZE-KB must be a floppy size that DOSBox knows: 160, 180, 320, 360, 720, 1200, 1440, 2880.
# The media byte is F8h, since DOSBox's FAT driver writes F8h into the FAT's first entry and
# mtools then refuses an image whose boot sector says otherwise. IMAGE's path must hold no
# blank: DOSBox's imgmount takes none.
set -euo pipefail
letter=D
left=
while getopts d:l: opt; do
  case $opt in
    d) letter=$OPTARG ;;
    l) left=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || { echo "usage: $0 [-d LETTER] [-l KB] IMAGE SIZE-KB [FILE...]" >&2; exit 2; }
image=$1 size=$2
shift 2
case $size in 160 | 180 | 320 | 360 | 720 | 1200 | 1440 | 2880) ;; *)
  echo "$0: $size KB is no floppy size that DOSBox mounts" >&2; exit 2 ;;
esac

rm -f "$image"
mkfs.fat -C -M 0xF8 "$image" "$size" >/dev/null
for f in "$@"; do mcopy -i "$image" "$f" ::; done
if [ -n "$left" ]; then
  # The free bytes from mdir's last line, digits grouped by blanks: "  141 312 bytes free".
  free=$(mdir -i "$image" :: | sed -n 's/^ *\([0-9 ]*\) bytes free$/\1/p' | tr -d ' ')
  fill=$((free - left * 1024))
  [ "$fill" -ge 0 ] || { echo "$0: only $free bytes free" >&2; exit 2; }
  filler=$(mktemp)
  head -c "$fill" /dev/zero >"$filler"
  mcopy -i "$image" "$filler" ::FILLER.BIN
  rm -f "$filler"
fi
echo "imgmount $letter $(realpath "$image") -t floppy"
